#pragma once
// The calendar's commands without their window: the lengths and captions they compute, the delete of an empty
// group reservation, the move of a remembered reservation, and the day lists of the schedule-print settings.
#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace mir {

class DbConnection;

/// The minutes between two moments, rounded to the nearest whole minute, halves away from zero.
int MinutyRezerwacji(const QDateTime& od, const QDateTime& doCzasu);

/// SUBJECT holds at most this many characters.
constexpr int DlugoscTematu = 50;

/// The caption of a reservation without a person: every line of its text followed by CR LF, cut to what
/// SUBJECT can hold (the whole text stays in NOTES).
QString TytulBezOsoby(const QStringList& tekst);

/// The caption of a new group reservation before its editor names it.
QString TytulNowejGrupowej(int miejsca);

/// Deletes a group reservation that has no participants; true when it was deleted.
bool UsunPustaGrupowa(DbConnection& db, int idRez);

enum class WynikPrzeniesienia {
    Przeniesiona,
    Brak,         // the row is no longer there
    Internetowa,  // came from outside (REZ_I 1): never moved here
    Blad,         // the write failed; the row is as it was
    NieczytelnyCzas,  // its start or end is no time the program reads: left as it is (kCzasRezerwacjiNieczytelny)
};

/// Moves the reservation to the station and start, keeping the length the row has when it is moved; nothing
/// else of the row changes.
WynikPrzeniesienia PrzeniesRezerwacje(DbConnection& db, int idRez, int idStanowiska, const QDateTime& poczatek,
                                      QString* blad = nullptr);

/// The entries of the schedule-print date lists: `liczba` days from `pierwszy`, "MMM dd (ddd), yyyy".
QStringList DniWydruku(const QDate& pierwszy, int liczba);

inline const QString kZaznaczJedna = QStringLiteral("Zaznacz jedną rezerwację na grafiku!");
inline const QString kRozlaczenie =
    QStringLiteral("Nastąpiło rozłączenie z bazą danych.\n\nWykonaj funkcję ponownie!");
inline const QString kNieUsuwajInternetowych = QStringLiteral("Nie można usuwać rezerwacji internetowych!");
inline const QString kNieZmieniajInternetowych = QStringLiteral("Nie można zmienić rezerwacji internetowych!");
inline const QString kNieMoznaUsunac = QStringLiteral("Nie można usunąć rezerwacji.\n\nOdśwież grafik.");
inline const QString kPytanieUsun = QStringLiteral("Czy chcesz usunąć wybraną rezerwację?");
inline const QString kPytaniePozycja = QStringLiteral("Czy chcesz zmienić pozycję?");
inline const QString kPytanieGodziny = QStringLiteral("Czy chcesz zmienić godziny rezerwacji?");
inline const QString kUwagaRachunki = QStringLiteral(
    "Za pomocą programu Brenvo można wystawiać wyłącznie rachunki dla osób fizycznych (bez numeru NIP).\r\n\r\n"
    "Kliknij Tak, aby potwierdzić zapoznanie się z komunikatem.");

}  // namespace mir
