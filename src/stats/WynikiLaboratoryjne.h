#pragma once
// The patient's laboratory results on paper: the result groups the visit window lists, and the summary
// table of results by date. Both compose into the document form's body; the callers show the preview.
#include "data/uslugi/UslugiWydrukow.h"

#include <QtCore/QList>
#include <QtCore/QString>

class TFormCreateWydruk;

namespace mir::statystyki {

/// The most items a group's table is built with.
constexpr int kNajwiecejPozycjiBadan = 1000;

/// The number of items a stored group names (its `ILOSC`): a whole number up to kNajwiecejPozycjiBadan;
/// a missing, unreadable or negative one is 0.
int LiczbaPozycjiBadan(const QString& ilosc);

/// "Zestawienie badań laboratoryjnych": place and date, title, the patient block, then every group in list
/// order, its heading and a table of its items.
void PrzygotujZestawienieBadanLab(TFormCreateWydruk& forma, const QString& pacjent, const QString& pesel,
                                  const QString& adres, const QList<uslugi::GrupaBadanWydruku>& grupy);

/// "Wyniki badań laboratoryjnych": the name, the birth date and the summary table given as rows separated
/// by CR LF and cells by TAB, every cell printed as it stands.
void PrzygotujWynikiLaboratoryjne(TFormCreateWydruk& forma, const QString& pacjent, const QString& dataUrodzenia,
                                  const QString& tabela);

}  // namespace mir::statystyki
