#include "shell/ui/PrzygotowanieBazy.h"

#include "calendar/UkladKalendarza.h"
#include "data/schema/AktualizacjaBazy.h"
#include "data/db/DbConnection.h"
#include "data/db/MirovelBazaModule.h"
#include "data/slowniki/RekordyPacjenta.h"
#include "data/widgets/TWaitCursor.h"
#include "data/widgets/OknoNadrzedne.h"
#include "patients/DanePacjenta.h"
#include "patients/KartyLojalnosciowe.h"
#include "patients/WyszukiwaniePacjentow.h"

#include <QtCore/QEventLoop>
#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QProgressDialog>

#include <thread>

namespace mir {

namespace {

// The wait window cannot be closed: the work it waits for cannot be stopped halfway.
class OknoPrzygotowania : public QProgressDialog {
public:
    explicit OknoPrzygotowania(QWidget* rodzic) : QProgressDialog(rodzic)
    {
        setObjectName(QStringLiteral("PrzygotowanieBazy"));
        setWindowTitle(QStringLiteral("Przygotowanie bazy danych"));
        setLabelText(TekstPrzygotowaniaBazy());
        setCancelButton(nullptr);
        setRange(0, 0);  // a moving bar: how far an index build has got is not known
        setWindowModality(Qt::ApplicationModal);
        setWindowFlag(Qt::WindowCloseButtonHint, false);
        setAutoClose(false);
        setAutoReset(false);
        setMinimumDuration(0);
    }
    void reject() override {}

protected:
    void closeEvent(QCloseEvent* e) override { e->ignore(); }
};

// Everything the procedure reports read of a procedure: which visit, its kind and state, name, code and price.
const char* const kKolumnyIndeksuProcedur =
    "ID_PROC_WIZYTA, typ_proc, nazwa_proc, cena_proc, cena_proc_gr, kod_procedury, ZMStatus";
constexpr int kLiczbaKolumnIndeksuProcedur = 7;
// The procedures report over many years takes the procedures' names one after another from this index, then each
// name's procedures in parts by their number, from this index alone. Its first column compares as the report
// orders the names (the column's PL_CI), the second as it tells apart names differing only in letter case, the
// third gives a name's rows in the order of the parts: each part's statement then starts where the last one
// ended, rather than passing over (or sorting) every row of the name before it.
const char* const kKolumnyIndeksuNazwProcedur = "nazwa_proc COLLATE PL_CI, nazwa_proc COLLATE BINARY, id_procedury, "
                                                "typ_proc, ZMStatus, ID_PROC_WIZYTA, cena_proc, cena_proc_gr";
constexpr int kLiczbaKolumnIndeksuNazwProcedur = 8;

// The indexes the visits reports read instead of the visits' wide rows. Each ends with the visit's state,
// which every report tests (the visits in force): without it in the index, every visit's row would be
// fetched for that test alone.
struct IndeksWizyt {
    const char* nazwa;
    const char* kolumny;
    int liczbaKolumn;
};
const IndeksWizyt kIndeksyWizyt[] = {
    // The visits reports count and sum a period's visits per station, patient, unit or name.
    {"wizyty_raporty", "DATAWIZYTY, idstanowisko, IDKARTYWIZYTY, KOSZT, JedKier, nazwaWizyty, ZMStatus", 7},
    // The treatment summary reads every visit of a period patient by patient, in this index's order.
    {"wizyty_pacjent_data", "IDKARTYWIZYTY, DATAWIZYTY, idstanowisko, rozpoznanie, ZMStatus", 5},
    // The last visit of each patient and visit name (patients without a recent visit), and the visits
    // counted per patient over a long period: both read in this index's order, with nothing to sort.
    {"wizyty_pacjent_nazwa", "IDKARTYWIZYTY, NazwaWizyty, DATAWIZYTY, idstanowisko, KOSZT, ZMStatus", 6},
    // The visits counted per name and per referring unit over a long period, read in the groups' order:
    // sorting most of a million visits by a text costs more than reading them all. The unit is grouped by
    // its exact text (as COALESCE(JedKier,'') compares), so its index compares the same way.
    {"wizyty_nazwa", "NazwaWizyty, DATAWIZYTY, idstanowisko, KOSZT, IDKARTYWIZYTY, ZMStatus", 6},
    {"wizyty_jednostka", "JedKier COLLATE BINARY, DATAWIZYTY, idstanowisko, KOSZT, IDKARTYWIZYTY, ZMStatus", 6},
    // The counts read in slices of the visits' own numbers (which no save changes) take each slice's columns
    // from this index, not from the visits' wide rows.
    {"wizyty_numery", "IDWIZYTY, DATAWIZYTY, idstanowisko, IDKARTYWIZYTY, KOSZT, JedKier, nazwaWizyty, ZMStatus", 8},
};

}  // namespace

QStringList NazwyIndeksowProgramu()
{
    return {QStringLiteral("kartoteka_prefiks_nrkarty"), QStringLiteral("kartoteka_nrkarty_bez_prefiksu"),
            QStringLiteral("karty_numer"),               QStringLiteral("kartoteka_pesel"),
            QStringLiteral("wizyty_datawizyty"),         QStringLiteral("kartoteka_archiwum_nazwisko"),
            QStringLiteral("schedules_stanowisko_start"), QStringLiteral("schedules_start"),
            QStringLiteral("schedules_pacjent_start"),   QStringLiteral("PROCEDURY_MIR_ID_PROC_WIZYTA"),
            QStringLiteral("karty_trans_karta"),         QStringLiteral("wizyty_raporty"),
            QStringLiteral("wizyty_pacjent_data"),       QStringLiteral("wizyty_pacjent_nazwa"),
            QStringLiteral("wizyty_nazwa"),              QStringLiteral("wizyty_jednostka"),
            QStringLiteral("wizyty_numery"),
            QStringLiteral("procedury_raporty"),         QStringLiteral("procedury_nazwy")};
}

QStringList BrakujaceIndeksyProgramu(DbConnection& db)
{
    QStringList braki;
    for (const QString& n : NazwyIndeksowProgramu()) {
        bool ok = false;
        const QVariant v = db.Scalar(QStringLiteral("select count(*) from sqlite_master where type in ('index', "
                                                    "'trigger') and name = ?"),
                                     {n}, &ok);
        if (!ok || v.toInt() == 0)
            braki << n;
    }
    // An index of an earlier version without the columns of the search (or of the events count) is made again.
    if (!braki.contains(QStringLiteral("kartoteka_archiwum_nazwisko")) && !IndeksArchiwumAktualny(db))
        braki << QStringLiteral("kartoteka_archiwum_nazwisko");
    if (!braki.contains(QStringLiteral("wizyty_datawizyty")) && !IndeksDatyWizytyAktualny(db))
        braki << QStringLiteral("wizyty_datawizyty");
    if (!braki.contains(QStringLiteral("procedury_raporty"))
        && KolumnyIndeksu(db, "procedury_raporty") != kLiczbaKolumnIndeksuProcedur)
        braki << QStringLiteral("procedury_raporty");
    if (!braki.contains(QStringLiteral("procedury_nazwy"))
        && KolumnyIndeksu(db, "procedury_nazwy") != kLiczbaKolumnIndeksuNazwProcedur)
        braki << QStringLiteral("procedury_nazwy");
    for (const IndeksWizyt& i : kIndeksyWizyt) {
        const QString nazwa = QLatin1String(i.nazwa);
        if (!braki.contains(nazwa) && KolumnyIndeksu(db, i.nazwa) != i.liczbaKolumn)
            braki << nazwa;
    }
    // The entry-time default of a database made by an older version is put in place with the indexes.
    if (!DataWprowadzeniaUstawiona(db))
        braki << QStringLiteral("datawpr");
    return braki;
}

void UtworzIndeksyProgramu(DbConnection& db)
{
    // Old databases may hold duplicate card numbers; then the index waits and new numbers
    // are still taken inside the insert's transaction.
    UtworzIndeksNumeruKarty(db, nullptr);
    // Likewise the loyalty-card number: binding checks it inside the insert's transaction anyway.
    karty::UtworzIndeksNumeruKarty(db, nullptr);
    // The duplicate check of the patient form looks patients up by PESEL.
    UtworzIndeksPeselu(db, nullptr);
    UstawDomyslnaDateWprowadzenia(db);
    UtworzIndeksDatyWizyty(db);
    UtworzIndeksArchiwum(db);
    // The calendar reads the reservations of the shown days by station and start.
    UtworzIndeksyRezerwacji(db);
    // The procedures report joins a period's visits to their procedures. Named as the configuration's
    // rebuild names it, so that the rebuild replaces this one rather than adding a second.
    db.Exec(QStringLiteral("CREATE INDEX IF NOT EXISTS PROCEDURY_MIR_ID_PROC_WIZYTA ON PROCEDURY(ID_PROC_WIZYTA)"));
    // The procedure reports take each visit's procedures, names, prices and state from this index alone: the
    // procedures' own rows of a year's visits lie all over the file.
    UtworzIndeksZKolumnami(db, "procedury_raporty", "PROCEDURY", kKolumnyIndeksuProcedur, kLiczbaKolumnIndeksuProcedur);
    UtworzIndeksZKolumnami(db, "procedury_nazwy", "PROCEDURY", kKolumnyIndeksuNazwProcedur,
                           kLiczbaKolumnIndeksuNazwProcedur);
    // The card window and the cards report read a card's transactions by the card.
    db.Exec(QStringLiteral("CREATE INDEX IF NOT EXISTS karty_trans_karta ON karty_trans(ID_KT_KARTY)"));
    // The visits reports read their visits from these indexes alone (an older one without the state is made
    // again).
    for (const IndeksWizyt& i : kIndeksyWizyt)
        UtworzIndeksZKolumnami(db, i.nazwa, "WIZYTY", i.kolumny, i.liczbaKolumn);
}

QString TekstPrzygotowaniaBazy()
{
    return QStringLiteral("Trwa przygotowanie bazy danych. Proszę czekać...");
}

void PrzygotujIndeksyBazy(TMirDM& dm, QWidget* rodzic, int opoznienieOknaMs,
                          const std::function<void(QWidget*)>& poPokazaniu)
{
    DbConnection& glowne = dm.ADOBazaMirovel;
    if (!glowne.Connected() || BrakujaceIndeksyProgramu(glowne).isEmpty())
        return;
    if (!qApp) {
        UtworzIndeksyProgramu(glowne);
        return;
    }
    TWaitCursor kursor;
    // SQLite connections are not shared between threads: the worker opens its own (the key derivation
    // included). The main connection holds no statement meanwhile, so the worker's write never waits for it.
    const QString plik = glowne.FileName();
    const QByteArray klucz = glowne.Key();
    bool otwarte = false;
    QEventLoop petla;
    std::thread watek([&] {
        DbConnection robocze;
        otwarte = robocze.Open(plik, klucz, false);
        if (otwarte) {
            UtworzIndeksyProgramu(robocze);
            robocze.Close();
        }
        QMetaObject::invokeMethod(&petla, [&petla] { petla.quit(); }, Qt::QueuedConnection);
    });
    // The modal window tells the user what the program is doing; until the work is done, the user's input
    // waits (no window starts using the database meanwhile). A short build does without the window.
    OknoPrzygotowania okno(rodzic);
    const auto pokazOkno = [&] {
        okno.show();
        if (poPokazaniu)
            poPokazaniu(&okno);
    };
    QTimer pokaz;
    pokaz.setSingleShot(true);
    QObject::connect(&pokaz, &QTimer::timeout, &okno, pokazOkno);
    if (opoznienieOknaMs > 0)
        pokaz.start(opoznienieOknaMs);
    else
        pokazOkno();
    petla.exec(QEventLoop::ExcludeUserInputEvents);
    watek.join();
    pokaz.stop();
    okno.hide();
    if (!otwarte)
        UtworzIndeksyProgramu(glowne);
}

void PrzygotujBazeProgramu(TMirDM& dm)
{
    AktualizujSchematBazy(dm);
    PrzygotujIndeksyBazy(dm, mir::OknoAktywne());
}

}  // namespace mir
