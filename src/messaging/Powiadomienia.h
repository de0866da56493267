#pragma once
// The reminders of one day's reservations: the list with each row's contact and status cells, the
// reservation placeholders, the SMS schedule moment and the stored statuses per channel.
#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QTimeZone>
#include <QtCore/QVariant>

#include <functional>
#include <optional>

namespace mir {

class DbConnection;

/// Stored reminder status of one channel (`POTW_SMS`, `POTW_EMAIL`).
enum StatusPowiadomienia : int {
    kNieWyslano = 0,
    kWyslano = 1,
    kBladWysylania = -1,
    kZablokowano = -2,
    /// The claim of a channel, stored before its request leaves and replaced by its outcome: a run that ends in
    /// between (killed, or its outcome not storable) and an outcome nobody can know (the answer lost after the
    /// request went) leave it, shown "?" and never sent again unasked, for the user to decide.
    kWToku = 2,
};

/// One reservation as the reminders list shows and sends it: a run sends what the row says, once the row's
/// claim in the database (see WyslijPowiadomienia) holds.
struct WierszPowiadomienia {
    int lp = 0;                  ///< running number from 1
    QString nazwa;               ///< SUBJECT
    QString dataWizyty;          ///< STARTTIME as "dd-MM-yyyy hh:mm"
    QString email;               ///< e-mail cell
    QString telefon;             ///< phone cell
    QString statusEmail;         ///< empty: this channel of the row is sent
    QString statusSMS;
    int idRez = 0;
    QString uwagi;               ///< NOTES
    std::optional<int> idStanowiska;
    /// STARTTIME as stored: a channel is claimed only while the reservation still begins then, so a visit
    /// moved meanwhile is not reminded of at the time it no longer has (a null value claims nothing).
    QVariant poczatek;
    /// ID_PACJENTA and the stored phone and e-mail the cells come from (the card's, or an online booking's
    /// own), as read: a channel is claimed only while the row still names that patient and the message's
    /// number or address is still that, so a reservation given to another patient, or a card whose phone or
    /// e-mail was corrected meanwhile, is never reminded at the old one.
    QVariant pacjent;
    QVariant telefonOdczytany;
    QVariant emailOdczytany;
};

/// The e-mail cell: the address when SprawdzEmail accepts it (the empty one too), else "? - " + address.
QString KomorkaEmail(const QString& adres);
/// The phone cell: the mobile digits of NumerKomorkowy, "" for no phone, else "? - " + the stored phone.
QString KomorkaTelefonu(const QString& telefon);
/// The status cell of one channel. Pending (0) is "" only when the address cell is usable, so a row that
/// cannot receive is never sent; an unknown value shows "?" and is never sent either.
QString KomorkaStatusu(int status, const QString& komorkaAdresu);

/// The reservations whose STARTTIME is after the start of `dzien` and before the next day's, and whose ENDTIME
/// is before the start of the next day, with the patient's contacts (an online booking, ID_PACJENTA -100, uses its own). The
/// bounds are bound as stored ISO texts, so the STARTTIME index serves the search. False on a database
/// error (`blad`), with an empty list.
bool ListaPowiadomien(DbConnection& db, const QDate& dzien, QList<WierszPowiadomienia>& wiersze,
                      QString* blad = nullptr);

/// The texts that fill the station placeholders of one row.
struct TekstyStanowiska {
    QString nazwaLekarza;
    QString naglowek;
};

/// The reservation placeholders of a template filled from the row, in a fixed order, every occurrence,
/// letter case counting; no other placeholder is touched.
QString ZamienZnacznikiRezerwacji(QString tekst, const WierszPowiadomienia& w, const TekstyStanowiska& st);

/// The gateway's schedule text: the whole seconds since 1970-01-01 00:00 UTC of the wall-clock moment
/// `lokalny` read in `strefa`.
QString TekstHarmonogramuSMS(const QDate& data, const QTime& czas,
                             const QTimeZone& strefa = QTimeZone::systemTimeZone());

/// Stores one row's outcome; 0 leaves that channel's status alone. Writing the SMS status also clears
/// POTW_SMS_IDMSG. True when there was nothing to store.
bool ZapiszWynikPowiadomienia(DbConnection& db, int idRez, int wynikSMS, int wynikEmail, QString* blad = nullptr);
/// Sets both channels of a reservation to one status: kZablokowano blocks, kNieWyslano re-arms.
bool UstawStatusPowiadomien(DbConnection& db, int idRez, int status, QString* blad = nullptr);

/// What one run sends through and reports to; the window gives the gateway, the open SMTP session, the
/// progress bar and its message boxes.
struct KanalyPowiadomien {
    /// 0: the gateway accepted the SMS; BramkaSMS::kSMSNieznany: the outcome is unknown; anything else: not
    /// sent. Both with `blad` set.
    std::function<int(const QString& numer, const QString& tresc, QString& blad)> wyslijSMS;
    /// 1 sent; -2 not sent; -1 no connection; SesjaSMTP::kWynikNieznany the outcome is unknown. The address is
    /// the row's e-mail cell; `tresc` is the body with the row's placeholders filled.
    std::function<int(const WierszPowiadomienia& w, const QString& tresc)> wyslijEmail;
    /// Why the last e-mail was not sent (the server's refusal in Polish); none when not set.
    std::function<QString()> bladEmail;
    /// Whether the user stopped the run ("Przerwij"): a message (SMS or e-mail) it left untried, or stopped before
    /// any of it left, stays unsent; one whose request had gone is an unknown outcome.
    std::function<bool()> przerwano;
    std::function<TekstyStanowiska(std::optional<int> idStanowiska)> stanowisko;
    std::function<void(const QString&)> komunikat;
    std::function<void(int lp)> postep;
    /// The run's closing message (the last one it gives); `komunikat` when not set.
    std::function<void(const QString&)> zakonczenie;
};

/// Sends each row's pending channels in list order. Each channel is claimed before its request leaves: kWToku
/// is stored only where the channel is still unsent and the reservation still begins at the row's `poczatek`,
/// and the request goes only when that changed exactly one row. A channel another station took, or of a
/// reservation deleted or moved since the list was read, is skipped, and the closing message says how many rows
/// were. The outcome is stored as soon as the answer arrives, so a run killed midway and run again never sends a
/// message twice. A refused SMS is shown and stored as an error, the row's e-mail is still tried, and no later
/// row is sent; an e-mail the server did not take is stored as an error and the run goes on; a lost connection
/// stops the run after the row with that e-mail pending again; so does "Przerwij" with a message it left untried
/// or stopped before any of it left. An outcome nobody can know (the request went and
/// no answer came) stays kWToku and stops the run after the row, with a closing message that says so. A status
/// that cannot be stored stops the run at once with the database's message naming the row: before the request,
/// nothing of it is sent. Every run ends with one closing message ("Zakończono wysyłanie powiadomień." when
/// nothing stopped it). True when the run stopped on an error or an unknown outcome.
bool WyslijPowiadomienia(DbConnection& db, const QList<WierszPowiadomienia>& wiersze, bool sms, bool email,
                         const QString& tekstSMS, const QString& trescEmail, const KanalyPowiadomien& k);

}  // namespace mir
