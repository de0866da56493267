#pragma once
// Small reads of the data module's patient and visit queries shared by the office window's units.
#include "data/db/MirovelBazaModule.h"

class QHeaderView;

namespace wizyty_okno {

inline bool JestPacjent()
{
    return MirDM && MirDM->ADOQPacjenci.Active() && !MirDM->ADOQPacjenci.IsEmpty();
}

inline bool JestWizyta()
{
    return JestPacjent() && MirDM->ADOQueryWizyty.Active() && !MirDM->ADOQueryWizyty.IsEmpty();
}

inline QString PolePacjenta(const char* pole)
{
    mir::TField* f = MirDM->ADOQPacjenci.FindField(QString::fromLatin1(pole));
    return f ? f->AsString() : QString();
}

inline QString PoleWizyty(const char* pole)
{
    mir::TField* f = MirDM->ADOQueryWizyty.FindField(QString::fromLatin1(pole));
    return f ? f->AsString() : QString();
}

/// Printer, tray and orientation of one prescription layout (1 to 3).
struct UkladDrukarki {
    QString Drukarka, Podajnik;
    bool Pionowa = true;
};

UkladDrukarki UkladRecepty(int uklad);

/// A click on a patient list's header over the column of `pole`: the same column again turns the order round,
/// another one starts ascending, and the header shows it. Gives the " order by ..." clause to search with.
QString SortowanieKliknieciem(QHeaderView* naglowek, int kolumna, const QString& pole, int& kolumnaSortowania,
                              bool& malejaco);

}  // namespace wizyty_okno
