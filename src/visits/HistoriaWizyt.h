#pragma once
// The visit history beside a visit: the patient's other visits, newest first, as bold and normal lines, in
// the visit window's form and in the shorter form of the dictionary dialog.
#include "data/uslugi/UslugiWizyt.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QStringList>

struct WizytaHistorii {
    int IdWizyty = -1;
    QDateTime Data;
    QString Nazwa, Opis, Zalecenia, NotatkiPriv, Rozpoznanie, RozpoznaniaUser;
    QStringList Recepty;  ///< recepta to recepta4
};

/// Whole days of 24 hours between two wall-clock moments, in either direction.
int DniMiedzy(const QDateTime& a, const QDateTime& b);

/// The lines of one visit: for the visit window (`kody` the ICD-10 codes of the visit's diagnosis rows) or,
/// with `slownik`, for the dictionary dialog, where the codes are left out.
QList<uslugi::LiniaHistorii> LinieHistorii(const WizytaHistorii& w, const QStringList& kody, bool slownik,
                                           const QDateTime& teraz);
