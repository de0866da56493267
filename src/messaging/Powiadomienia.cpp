// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
#include "messaging/Powiadomienia.h"

#include "data/db/DbConnection.h"
#include "data/db/TADOQuery.h"
#include "data/util/DataCzas.h"
#include "data/util/Daty.h"
#include "messaging/BramkaSMS.h"
#include "messaging/Funkcjewspolne.h"
#include "messaging/SesjaSMTP.h"

namespace mir {

namespace {

const QString kNiepoprawny = QStringLiteral("?") + QStringLiteral(" - ");

// A patient id that marks an online booking with its own contacts instead of a patient card.
constexpr int kRezerwacjaOnline = -100;

// One channel's status, whatever its value (pending included).
bool ZapiszStatusKanalu(DbConnection& db, int idRez, bool kanalSMS, int status, QString* blad)
{
    return kanalSMS ? db.Exec(QStringLiteral("UPDATE Schedules SET POTW_SMS = ?, POTW_SMS_IDMSG = '' WHERE IDREZ = ?"),
                              {status, idRez}, blad)
                    : db.Exec(QStringLiteral("UPDATE Schedules SET POTW_EMAIL = ? WHERE IDREZ = ?"), {status, idRez},
                              blad);
}

// What became of the claim of one channel.
enum class Zajecie { Zajety, Pominiety, Blad };

// Claims one channel of the row for this run: kWToku is stored where the channel is still unsent and the row
// still holds everything the message names as the list read it: its start, its station (the doctor and the
// header), its caption and service, its patient, and the number or address the message goes to. Another
// station's claim, a status set meanwhile, a reservation deleted, moved (to another hour or another doctor),
// renamed or given to another patient, a phone or e-mail corrected leave no row to change, and the channel is
// not this run's to send.
Zajecie ZajmijKanal(DbConnection& db, const WierszPowiadomienia& w, bool kanalSMS, QString* blad)
{
    // The recipient as the list reads it: an online booking's own contact, else the patient card's (none
    // when the card is gone).
    const auto adres = [](const char* rezerwacji, const char* karty) {
        return QStringLiteral("(CASE WHEN ID_PACJENTA = %1 THEN %2 ELSE (SELECT k.%3 FROM KARTOTEKA k WHERE "
                              "k.IDKARTY = Schedules.ID_PACJENTA) END) IS ?")
            .arg(kRezerwacjaOnline)
            .arg(QLatin1String(rezerwacji), QLatin1String(karty));
    };
    // An unsent channel may read NULL (a row written without it): the list shows it pending. The texts the
    // message carries are compared as they were read (NULL read as empty), letter for letter.
    const QString tresc = QStringLiteral("STARTTIME = ? AND ID_STANOWISKA IS ? AND COALESCE(SUBJECT, '') = ? COLLATE "
                                         "BINARY AND COALESCE(NOTES, '') = ? COLLATE BINARY AND ID_PACJENTA IS ? AND ");
    const QVariant stanowisko = w.idStanowiska ? QVariant(*w.idStanowiska) : QVariant();
    // A text read as NULL is empty here: a null QString would bind NULL, which equals nothing.
    const auto tekst = [](const QString& t) { return QVariant(t.isNull() ? QStringLiteral("") : t); };
    const bool ok = kanalSMS ? db.Exec(QStringLiteral("UPDATE Schedules SET POTW_SMS = ?, POTW_SMS_IDMSG = '' WHERE "
                                                      "IDREZ = ? AND COALESCE(POTW_SMS, 0) = ? AND ")
                                           + tresc + adres("REZ_I_TEL", "telefon"),
                                       {int(kWToku), w.idRez, int(kNieWyslano), w.poczatek, stanowisko, tekst(w.nazwa),
                                        tekst(w.uwagi), w.pacjent, w.telefonOdczytany},
                                       blad)
                             : db.Exec(QStringLiteral("UPDATE Schedules SET POTW_EMAIL = ? WHERE IDREZ = ? AND "
                                                      "COALESCE(POTW_EMAIL, 0) = ? AND ")
                                           + tresc + adres("REZ_I_MAIL", "EMAIL"),
                                       {int(kWToku), w.idRez, int(kNieWyslano), w.poczatek, stanowisko, tekst(w.nazwa),
                                        tekst(w.uwagi), w.pacjent, w.emailOdczytany},
                                       blad);
    if (!ok)
        return Zajecie::Blad;
    return db.Changes() == 1 ? Zajecie::Zajety : Zajecie::Pominiety;
}

}  // namespace

QString KomorkaEmail(const QString& adres)
{
    return SprawdzEmail(adres) ? adres : kNiepoprawny + adres;
}

QString KomorkaTelefonu(const QString& telefon)
{
    const QString numer = NumerKomorkowy(telefon);
    return telefon.isEmpty() || !numer.isEmpty() ? numer : kNiepoprawny + telefon;
}

QString KomorkaStatusu(int status, const QString& komorkaAdresu)
{
    switch (status) {
    case kNieWyslano:
        return komorkaAdresu.isEmpty() || komorkaAdresu.startsWith(u'?') ? QStringLiteral("-") : QString();
    case kWyslano:
        return QStringLiteral("wysłano");
    case kBladWysylania:
        return QStringLiteral("błąd");
    case kZablokowano:
        return QStringLiteral("blok.");
    default:
        return QStringLiteral("?");
    }
}

bool ListaPowiadomien(DbConnection& db, const QDate& dzien, QList<WierszPowiadomienia>& wiersze, QString* blad)
{
    wiersze.clear();
    TADOQuery q(&db);
    try {
        q.SetSQL(QStringLiteral(
            "SELECT s.IDREZ, s.ID_PACJENTA, s.ID_STANOWISKA, s.STARTTIME, s.SUBJECT, s.NOTES, s.REZ_I_MAIL, "
            "s.REZ_I_TEL, s.POTW_SMS, s.POTW_EMAIL, k.EMAIL, k.telefon FROM Schedules s LEFT JOIN KARTOTEKA k "
            "ON s.ID_PACJENTA = k.IDKARTY WHERE s.STARTTIME > ? AND s.STARTTIME < ? AND s.ENDTIME < ?"));
        // The start bounded on both sides: the index reads the one day, and a reservation whose end was typed
        // before its start does not come up on a day it does not begin.
        const QString dalej = DataNaIsoDzien(dzien.addDays(1));
        q.SetParams({DataNaIsoDzien(dzien), dalej, dalej});
        q.Open();
        TField& id = q.FieldByName(QStringLiteral("IDREZ"));
        TField& pacjent = q.FieldByName(QStringLiteral("ID_PACJENTA"));
        TField& stanowisko = q.FieldByName(QStringLiteral("ID_STANOWISKA"));
        TField& start = q.FieldByName(QStringLiteral("STARTTIME"));
        TField& temat = q.FieldByName(QStringLiteral("SUBJECT"));
        TField& uwagi = q.FieldByName(QStringLiteral("NOTES"));
        TField& mailRez = q.FieldByName(QStringLiteral("REZ_I_MAIL"));
        TField& telRez = q.FieldByName(QStringLiteral("REZ_I_TEL"));
        TField& sms = q.FieldByName(QStringLiteral("POTW_SMS"));
        TField& email = q.FieldByName(QStringLiteral("POTW_EMAIL"));
        TField& mailKarty = q.FieldByName(QStringLiteral("EMAIL"));
        TField& telKarty = q.FieldByName(QStringLiteral("telefon"));
        for (; !q.Eof(); q.Next()) {
            WierszPowiadomienia w;
            w.lp = int(wiersze.size()) + 1;
            w.nazwa = temat.AsString();
            w.dataWizyty = start.AsDateTime().toString(QStringLiteral("dd-MM-yyyy hh:mm"));
            const bool online = !pacjent.IsNull() && pacjent.AsInteger() == kRezerwacjaOnline;
            w.email = KomorkaEmail((online ? mailRez : mailKarty).AsString());
            w.telefon = KomorkaTelefonu((online ? telRez : telKarty).AsString());
            w.statusEmail = KomorkaStatusu(email.AsInteger(), w.email);
            w.statusSMS = KomorkaStatusu(sms.AsInteger(), w.telefon);
            w.idRez = id.AsInteger();
            w.uwagi = uwagi.AsString();
            if (!stanowisko.IsNull())
                w.idStanowiska = stanowisko.AsInteger();
            w.poczatek = start.Value();
            w.pacjent = pacjent.Value();
            w.telefonOdczytany = (online ? telRez : telKarty).Value();
            w.emailOdczytany = (online ? mailRez : mailKarty).Value();
            wiersze << w;
        }
        return true;
    } catch (const std::exception& e) {
        wiersze.clear();
        if (blad)
            *blad = QString::fromUtf8(e.what());
        return false;
    }
}

QString ZamienZnacznikiRezerwacji(QString tekst, const WierszPowiadomienia& w, const TekstyStanowiska& st)
{
    tekst.replace(QLatin1String("#REZERWACJA_DATA#"), w.dataWizyty.left(10));
    tekst.replace(QLatin1String("#REZERWACJA_GODZINA#"), w.dataWizyty.mid(11, 5));
    tekst.replace(QLatin1String("#REZERWACJA_NAZWA_USLUGI#"), w.uwagi);
    tekst.replace(QLatin1String("#REZERWACJA_ID#"), QString::number(w.idRez));
    tekst.replace(QLatin1String("#REZERWACJA_NAZWA_KLIENT#"), w.nazwa);
    tekst.replace(QLatin1String("#IMIE_NAZWISKO_LEKARZA#"), st.nazwaLekarza);
    tekst.replace(QLatin1String("#NAGLOWEK_STANOWISKA#"), st.naglowek);
    return tekst;
}

QString TekstHarmonogramuSMS(const QDate& data, const QTime& czas, const QTimeZone& strefa)
{
    const QDateTime utc = LokalnyNaUTC(QDateTime(data, czas), strefa);
    return QString::number(qRound64(double(utc.toMSecsSinceEpoch()) / 1000.0));
}

bool ZapiszWynikPowiadomienia(DbConnection& db, int idRez, int wynikSMS, int wynikEmail, QString* blad)
{
    if (wynikSMS != 0 && wynikEmail != 0)
        return db.Exec(QStringLiteral("UPDATE Schedules SET POTW_SMS = ?, POTW_EMAIL = ?, POTW_SMS_IDMSG = '' "
                                      "WHERE IDREZ = ?"),
                       {wynikSMS, wynikEmail, idRez}, blad);
    if (wynikSMS != 0)
        return ZapiszStatusKanalu(db, idRez, true, wynikSMS, blad);
    if (wynikEmail != 0)
        return ZapiszStatusKanalu(db, idRez, false, wynikEmail, blad);
    return true;
}

bool UstawStatusPowiadomien(DbConnection& db, int idRez, int status, QString* blad)
{
    return db.Exec(QStringLiteral("UPDATE Schedules SET POTW_SMS = ?, POTW_EMAIL = ?, POTW_SMS_IDMSG = '' "
                                  "WHERE IDREZ = ?"),
                   {status, status, idRez}, blad);
}

bool WyslijPowiadomienia(DbConnection& db, const QList<WierszPowiadomienia>& wiersze, bool sms, bool email,
                         const QString& tekstSMS, const QString& trescEmail, const KanalyPowiadomien& k)
{
    // Rows with a channel left unsent because it was not this run's to send.
    int pominiete = 0;
    // The run's last message, with the rows it skipped.
    const auto zakoncz = [&](QString tekst) {
        if (pominiete > 0)
            tekst += QStringLiteral("\n\nPominięto rezerwacje zmienione po odczytaniu listy (usunięte, przeniesione na "
                                    "inny termin lub do innego lekarza, z inną nazwą lub usługą, przekazane innej "
                                    "osobie, ze zmienionym numerem telefonu lub "
                                    "adresem e-mail albo z powiadomieniem wysłanym lub zablokowanym na innym "
                                    "stanowisku): %1. Odświeżona lista pokazuje ich obecny stan.")
                         .arg(pominiete);
        (k.zakonczenie ? k.zakonczenie : k.komunikat)(tekst);
    };
    const auto kanal = [](bool kanalSMS) { return kanalSMS ? QStringLiteral("SMS") : QStringLiteral("e-mail"); };
    // A write refused by the database ends the run here with its message, `skutek` saying what became of that
    // row's message.
    const auto niezapisany = [&](const WierszPowiadomienia& w, bool kanalSMS, const QString& skutek,
                                 const QString& blad) {
        zakoncz(QStringLiteral("Wysyłanie powiadomień przerwano: nie można zapisać w bazie danych stanu "
                               "powiadomienia %1 rezerwacji „%2” z %3. %4\n\n%5")
                    .arg(kanal(kanalSMS), w.nazwa, w.dataWizyty, skutek, blad));
    };
    // One channel's outcome in a write of its own.
    const auto zapisz = [&](const WierszPowiadomienia& w, bool kanalSMS, int status, const QString& skutek) {
        QString blad;
        if (ZapiszStatusKanalu(db, w.idRez, kanalSMS, status, &blad))
            return true;
        niezapisany(w, kanalSMS, skutek, blad);
        return false;
    };
    // Claims the channel; false when the run must end (its message given).
    const auto zajmij = [&](const WierszPowiadomienia& w, bool kanalSMS, bool& pominiety) {
        QString blad;
        switch (ZajmijKanal(db, w, kanalSMS, &blad)) {
        case Zajecie::Zajety:
            return true;
        case Zajecie::Pominiety:
            pominiety = true;
            return true;
        case Zajecie::Blad:
            break;
        }
        niezapisany(w, kanalSMS, QStringLiteral("Powiadomienie nie zostało wysłane."), blad);
        return false;
    };
    // The e-mails not sent (refused by the server, an attachment not prepared), each with its reason, for the
    // closing message.
    QStringList odrzuconeEmail;
    const auto odrzucone = [&] {
        if (odrzuconeEmail.isEmpty())
            return QString();
        return QStringLiteral("\n\nNie wysłano powiadomień e-mail: %1 (na liście mają stan „błąd”):\n")
                   .arg(odrzuconeEmail.size()) +
               odrzuconeEmail.join(u'\n');
    };
    const auto przerwany = [&] { return k.przerwano && k.przerwano(); };
    const QString wyslano = QStringLiteral("Powiadomienie zostało wysłane; na liście ma stan „?” i nie zostanie "
                                           "wysłane ponownie.");
    const QString odrzucono = QStringLiteral("Powiadomienie nie zostało wysłane; na liście ma stan „?”.");
    for (const WierszPowiadomienia& w : wiersze) {
        bool stop = false, pominiety = false, zajetySMS = false, zajetyEmail = false;
        // The channels of an outcome nobody can know, as the closing message names them.
        QStringList nieznane;
        const TekstyStanowiska st = k.stanowisko ? k.stanowisko(w.idStanowiska) : TekstyStanowiska{};
        // The claim ("in progress") is stored before each request and the answer the moment it arrives: a run
        // killed while the gateway or the server holds the message, or between its answer and the write, leaves
        // that one channel marked for the user instead of pending, so the next run does not send it again.
        // Stopped by the user, the run leaves the SMS untried as it does the e-mail.
        if (sms && w.statusSMS.isEmpty() && !przerwany()) {
            bool pominietySMS = false;
            if (!zajmij(w, true, pominietySMS))
                return true;
            pominiety = pominietySMS;
            zajetySMS = !pominietySMS;
        }
        if (zajetySMS) {
            QString blad;
            const int wynik = k.wyslijSMS(w.telefon, ZamienZnacznikiRezerwacji(tekstSMS, w, st), blad);
            if (wynik == 0) {
                if (!zapisz(w, true, kWyslano, wyslano))
                    return true;
            } else {
                k.komunikat(blad);
                stop = true;
                // A refusal is stored, so the list says what happened and the row is not sent again unasked; an
                // unknown outcome keeps the claim, which says just that.
                if (wynik == BramkaSMS::kSMSNieznany)
                    nieznane << QStringLiteral("Nie wiadomo, czy powiadomienie SMS rezerwacji „%1” z %2 zostało "
                                               "wysłane: odpowiedź bramki SMS nie nadeszła albo była nieczytelna.")
                                    .arg(w.nazwa, w.dataWizyty);
                // Nothing of a request the user stopped left for the gateway (one that did is unknown, above):
                // the SMS is pending again, as a stopped e-mail is.
                else if (!zapisz(w, true, przerwany() ? kNieWyslano : kBladWysylania,
                                 przerwany() ? QStringLiteral("Powiadomienie nie zostało wysłane.") : odrzucono))
                    return true;
            }
        }
        // Stopped by the user, the run leaves the e-mail untried: no claim, nothing stored.
        if (email && w.statusEmail.isEmpty() && !przerwany()) {
            bool pominietyEmail = false;
            if (!zajmij(w, false, pominietyEmail))
                return true;
            pominiety = pominiety || pominietyEmail;
            zajetyEmail = !pominietyEmail;
        }
        if (zajetyEmail) {
            int wynikEmail = kBladWysylania;
            switch (k.wyslijEmail(w, ZamienZnacznikiRezerwacji(trescEmail, w, st))) {
            case 1:
                wynikEmail = kWyslano;
                break;
            case -1:
                // No session to send it on: nothing left, so the e-mail is pending again.
                k.komunikat(QStringLiteral("Brak komunikacji z serwerem SMTP.\nWykonaj funkcję ponownie."));
                wynikEmail = kNieWyslano;
                stop = true;
                break;
            case SesjaSMTP::kWynikNieznany:
                nieznane << QStringLiteral("Nie wiadomo, czy powiadomienie e-mail rezerwacji „%1” z %2 zostało "
                                           "wysłane: serwer poczty otrzymał całą wiadomość, ale jego odpowiedź nie "
                                           "nadeszła.")
                                .arg(w.nazwa, w.dataWizyty);
                wynikEmail = kWToku;  // the claim stays: it says just that
                stop = true;
                break;
            default:
                // A transfer the user cut off before the whole message went: the server took nothing.
                if (przerwany()) {
                    wynikEmail = kNieWyslano;
                    stop = true;
                } else {
                    const QString powod = k.bladEmail ? k.bladEmail().trimmed() : QString();
                    odrzuconeEmail << QStringLiteral("– „%1” z %2 (%3)%4")
                                          .arg(w.nazwa, w.dataWizyty, w.email,
                                               powod.isEmpty() ? QString() : QStringLiteral(": ") + powod);
                }
                break;
            }
            if (wynikEmail != kWToku && !zapisz(w, false, wynikEmail, wynikEmail == kWyslano ? wyslano : odrzucono))
                return true;
        }
        stop = stop || przerwany();
        if (pominiety)
            ++pominiete;
        if (k.postep)
            k.postep(w.lp);
        if (!nieznane.isEmpty()) {
            zakoncz(QStringLiteral("Wysyłanie powiadomień przerwano.\n") + nieznane.join(u'\n') +
                    QStringLiteral("\nStan „?” na liście oznacza, że wynik wysłania nie jest znany; takiego "
                                   "powiadomienia program nie wyśle ponownie."));
            return true;
        }
        if (stop) {
            zakoncz((przerwany() ? QStringLiteral("Wysyłanie powiadomień przerwano.")
                                 : QStringLiteral("Wystąpił błąd podczas wysyłania danych. Popraw wyświetlone błędy i "
                                                  "spróbuj ponownie.")) +
                    odrzucone());
            return true;
        }
    }
    zakoncz(QStringLiteral("Zakończono wysyłanie powiadomień.") + odrzucone());
    return false;
}

}  // namespace mir
