#pragma once
// Reservation statuses and their colours: the five fixed statuses' colours and the office's three own kinds
// (statuses 5 to 7). Colours are stored colour values 0x00BBGGRR, or a system colour when the top byte is
// 0xFF; whoever paints resolves the latter.
#include <QtCore/QList>
#include <QtCore/QString>

/// One office-defined reservation kind.
struct RezCustomItem {
    qint32 numer = 0;       // 1, 2 or 3; also the number in its settings section "CustomItem_<numer>"
    QString nazwa;
    quint32 kolor = 0xFFFFFF;
};

/// The three office-defined kinds; the kind at position p is reservation status 5 + p.
class RezCustomsList {
public:
    /// "Własny #1" .. "Własny #3", all white.
    RezCustomsList();
    int Ilosc() const { return int(pozycje_.size()); }
    /// The kind at position 0, 1 or 2, to read or change in place.
    RezCustomItem& Pozycja(int i) { return pozycje_[i]; }
    const RezCustomItem& Pozycja(int i) const { return pozycje_.at(i); }

private:
    QList<RezCustomItem> pozycje_;
};

/// Colours of the statuses 0 to 4, read from and written to the settings file (section Ustawienia).
struct KoloryStatusowRezerwacji {
    quint32 RezerwacjaNowa = 0xFFFFFF;             // 0 new: white
    quint32 RezerwacjaPotwierdzona = 0xFF0000;     // 1 confirmed: blue
    quint32 RezerwacjaZakonczona = 0x808080;       // 2 finished: grey
    quint32 RezerwacjaNotatka = 0xFF000018;        // 3 block or note: the system's tool-tip background
    quint32 RezerwacjaZaplacona = 0x008000;        // 4 paid: green
};

namespace mir {
/// The program-wide kinds and status colours, built with their defaults before the settings are read.
RezCustomsList& RezCustoms();
KoloryStatusowRezerwacji& KoloryRezerwacji();
}  // namespace mir

/// Colour of a reservation status (0-7) as stored, unresolved; white for any other status.
quint32 KolorStatusuRezerwacji(int status);
quint32 KolorStatusuRezerwacji(int status, const KoloryStatusowRezerwacji& kolory, const RezCustomsList& wlasne);
