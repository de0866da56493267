// The office window's prescription commands end to end: the real document form, tray selection and
// painter, the job caught where it would go to CUPS, and poppler reading the PDF that would be printed.
#include "patients/BazaPacjentow.h"

#include "common/FakeUslugi.h"
#include "common/UruchomProgram.h"
#include "common/ZapisKomunikatow.h"
#include "data/db/MirovelBazaModule.h"
#include "data/stanowiska/Stanowiska.h"
#include "data/util/ZapisPliku.h"
#include "patients/ui/TFormWizyty.h"
#include "print/StylWydruku.h"
#include "print/TFormCreateWydruk.h"
#include "print/ZadaniaDruku.h"
#include "shell/Globalne.h"
#include "shell/Podajniki.h"
#include "shell/Ustawienia.h"

#include <QtCore/QDir>
#include <QtCore/QRegularExpression>
#include <QtGui/QAction>
#include <QtWidgets/QPushButton>

using pacjenci_test::BazaPacjentow;

namespace {

// The print services with the real document form and trays; the options dialog stays a recording fake.
class WydrukiNaDrukarke : public UslugiWydrukow {
public:
    // The fake is held by reference, so it must outlive this object. In the fixture the fake sits
    // in `uslugi`, declared before `prawdziwe`, and members are destroyed in reverse order.
    explicit WydrukiNaDrukarke(fake::Wydruki& f) : fake_(f) {}
    uslugi::TFormCreateWydruk& FormCreateWydruk() override { return forma; }
    uslugi::TfrmPreview& frmPreview() override { return fake_.frmPreview(); }
    uslugi::TFormPodajnikiTest& FormPodajnikiTest() override { return fake_.FormPodajnikiTest(); }
    // Hands the caller a new, real tray object it owns, so the tray choice runs through the
    // installed printer driver instead of being logged as a call.
    std::unique_ptr<uslugi::PO_Podajniki> NowePodajniki() override { return std::make_unique<PO_Podajniki>(); }
    uslugi::TFormDrukuRecepte& FormDrukuRecepte() override { return fake_.FormDrukuRecepte(); }
    TFormCreateWydruk forma;

private:
    fake::Wydruki& fake_;
};

// Prepares everything a prescription needs before the form prints it: settings, one station, an
// in-memory printer driver, a recording sender, the dialog's answers, a patient and a visit. The
// driver, the sender, the settings and the station lists are global, so whatever SetUp installs
// TearDown has to take out again.
class ReceptaNaDrukarce : public BazaPacjentow {
protected:
    void SetUp() override
    {
        BazaPacjentow::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so without this check
        // the rest would run on a half-prepared database.
        ASSERT_FALSE(HasFatalFailure());
        Ust = Ustawienia();
        Ust.ReceptaDarukarka = QStringLiteral("Recepty");
        // This is the tray's display name. It has to match an entry of the driver's tray list
        // below, where "Podajnik 2" carries the option value "Tray2" that the test expects in the
        // print job.
        Ust.ReceptaDarukarkaPodajnik = QStringLiteral("Podajnik 2");
        Ust.gReceptaDrukarkaUklad1 = true;
        Ust.RecpetaPodglad = false;
        Ust.PelnaReceptaNIL = false;  // the form with the payer's column
        mir::druk::ZarejestrujCzcionki();
        ListaWszystkichStanowisk.Wyczysc();
        ListaStanowisk.Wyczysc();
        MirStanowisko st;
        st.IDST = 1;
        st.NAZWA = QStringLiteral("Gabinet 1");
        st.TYP = QStringLiteral("USG");
        st.recepta = QStringLiteral("Poradnia Testowa");
        ListaWszystkichStanowisk.Dodaj(st);
        ListaStanowisk.Dodaj(st);

        auto sterownik = std::make_unique<mir::SterownikDrukarekWPamieci>();
        // The default printer is deliberately not the prescription printer. A job on "Recepty"
        // therefore proves that the setting was followed, and "Biuro" afterwards proves that the
        // program went back to its own printer.
        sterownik->drukarki = {QStringLiteral("Biuro"), QStringLiteral("Recepty")};
        sterownik->domyslna = QStringLiteral("Biuro");
        sterownik->zPPD = {QStringLiteral("Recepty")};
        sterownik->podajniki[QStringLiteral("Recepty")] = {{QStringLiteral("Podajnik 1"), QStringLiteral("Tray1"), 1},
                                                          {QStringLiteral("Podajnik 2"), QStringLiteral("Tray2"), 2}};
        mir::UstawSterownikDrukarek(std::move(sterownik));
        auto w = std::make_unique<mir::druk::WysylkaNagrywana>();
        // The raw pointer has to be taken before the move, since `w` is null afterwards. The
        // fixture reads the recorded jobs through it, and it must not be used once TearDown has
        // replaced the sender.
        wysylka = w.get();
        mir::druk::UstawWysylke(std::move(w));
        mir::StanDrukarki().Wyczysc();

        prawdziwe = std::make_unique<WydrukiNaDrukarke>(uslugi.wydruki);
        // The registry gets a plain pointer and the fixture keeps ownership. The dialog configured
        // next still belongs to the fake, because the real services forward FormDrukuRecepte to
        // it.
        RejestrUslug().wydruki = prawdziwe.get();
        fake::FormDrukuRecepte& dialog = uslugi.wydruki.formDrukuRecepte;
        // Layout 1 selects the printer settings without a number suffix, here "Recepty" with
        // "Podajnik 2".
        dialog.wynik.Uklad = 1;
        dialog.wynik.Dziel = 0;
        dialog.wynik.XDataRealizacji = true;
        dialog.wynik.OddzialNFZ = QStringLiteral("06R");
        dialog.wynik.KodUprawnien = QStringLiteral("S");

        anna = Pacjent({{QStringLiteral("NAZWISKO"), QStringLiteral("Nowak")},
                        {QStringLiteral("IMIE"), QStringLiteral("Anna")},
                        {QStringLiteral("PESEL"), QStringLiteral("86010112340")},
                        {QStringLiteral("dataUrodzenia"), QStringLiteral("01-01-1986")},
                        {QStringLiteral("kodpocztowy"), QStringLiteral("30-001")},
                        {QStringLiteral("ADRES"), QStringLiteral("Kraków")},
                        {QStringLiteral("ulica"), QStringLiteral("Długa")},
                        {QStringLiteral("UlicaNumer"), QStringLiteral("5")},
                        {QStringLiteral("KodKasyChorych"), QStringLiteral("06R")}});
        // The prescription text holds two medicines separated by an empty line, the first with its
        // payment on a line of its own. The test later looks for both names and for "30%" in the
        // printed text.
        E(QStringLiteral("insert into wizyty (IDKARTYWIZYTY, DATAWIZYTY, idstanowisko, NazwaWizyty, typ_wizyty, opis, "
                         "zalecenia, recepta) values (?,?,?,?,?,?,?,?)"),
          {anna, QStringLiteral("2026-03-10 00:00:00"), 1, QStringLiteral("Porada"), 0, QStringLiteral("Opis"),
           QStringLiteral("Zalecenia wizyty"), QStringLiteral("Amoksycylina 500 mg\r\nOdpłatność: 30%\r\n\r\nIbuprom 200 mg")});
        wizyta = int(db().LastInsertId());
        okno = std::make_unique<TFormWizyty>();
        okno->Komunikaty = &komunikaty;
        okno->IdStanowiska = 1;
        // This member is static and survives the form, so a patient remembered by an earlier test
        // could otherwise pass for the previous prescription's patient.
        TFormWizyty::OstatniPacjentRecepty = 0;

        mir::TADOQuery& p = dm->ADOQPacjenci;
        p.Close();
        p.SetSQL(QStringLiteral("select * from kartoteka where archiwum=0 or archiwum is null order by nazwisko"));
        p.SetParams({});
        p.Open();
        // The form prints whatever rows are current in these two queries, so both are positioned
        // explicitly; a failed Locate ends the set-up.
        ASSERT_TRUE(p.Locate(QStringLiteral("IDKARTY"), anna));
        mir::TADOQuery& wq = dm->ADOQueryWizyty;
        if (!wq.Active())
            wq.Open();
        ASSERT_TRUE(wq.Locate(QStringLiteral("IDWIZYTY"), wizyta));
    }
    void TearDown() override
    {
        // The form goes first, while the queries and the database it works on still exist.
        okno.reset();
        dm->ADOQueryWizyty.Close();
        dm->ADOQPacjenci.Close();
        ListaWszystkichStanowisk.Wyczysc();
        ListaStanowisk.Wyczysc();
        mir::druk::UstawWysylke(nullptr);
        mir::UstawSterownikDrukarek(nullptr);
        mir::StanDrukarki().Wyczysc();
        Ust = Ustawienia();
        BazaPacjentow::TearDown();
    }

    /// The text poppler reads from the PDF of job `i`, and its page size report.
    QString Tekst(int i, QString* info)
    {
        // The recorded document is written to the test's folder because the poppler tools read
        // files. `i` must be an existing job index, which the caller ensures by asserting the job
        // count first.
        const QString plik = katalog.path() + QStringLiteral("/zadanie%1.pdf").arg(i);
        EXPECT_TRUE(mir::ZapiszPlikCaly(plik, wysylka->dokumenty.at(i)));
        *info = QString::fromUtf8(wspolne::UruchomProgram(QStringLiteral("pdfinfo"), {plik}));
        // The final "-" makes pdftotext write to standard output, and -layout keeps the columns of
        // the printed form in place.
        return QString::fromUtf8(
            wspolne::UruchomProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), plik, QStringLiteral("-")}));
    }

    FakeUslugi uslugi;
    std::unique_ptr<WydrukiNaDrukarke> prawdziwe;
    mir::druk::WysylkaNagrywana* wysylka = nullptr;
    wspolne::ZapisKomunikatow komunikaty;
    std::unique_ptr<TFormWizyty> okno;
    int anna = -1, wizyta = -1;
};

}  // namespace

TEST_F(ReceptaNaDrukarce, ButtonAndPopUpPrintThePrescriptionOnItsPaperAndTray)
{
    const std::function<void()> polecenia[] = {[&] { okno->ButtonDrukujRecepta->click(); },
                                               [&] { okno->MPDrukujRecepte->trigger(); }};
    for (const auto& polecenie : polecenia) {
        // The count before the command is also the index of the job it adds: 0 for the button, 1
        // for the menu item.
        const int przed = wysylka->zadania.size();
        polecenie();
        ASSERT_EQ(wysylka->zadania.size(), przed + 1) << komunikaty.pokazane.join(QLatin1Char('\n')).toStdString();
        const mir::druk::ZadanieDruku& z = wysylka->zadania.last();
        EXPECT_EQ(z.Drukarka, QStringLiteral("Recepty"));
        EXPECT_EQ(z.Opcja("InputSlot"), QByteArray("Tray2"));
        EXPECT_EQ(z.Opcja("media"), QByteArray("Custom.100x210mm"));
        QString info;
        const QString tekst = Tekst(przed, &info);
        // The page must measure 100 x 210 mm in points: 100 / 25.4 * 72 = 283.46 and 210 / 25.4 *
        // 72 = 595.276. The pattern takes 595.27 or 595.28, so truncated and rounded output both
        // match.
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+283\\.46\\d* x 595\\.2[78]\\d* pts"))))
            << info.toStdString();
        for (const char* czesc : {"Nowak Anna", "30-001 Kraków", "Długa 5", "PESEL 86010112340", "Poradnia Testowa",
                                  "Amoksycylina 500 mg", "30%", "Ibuprom 200 mg", "06R", "S"})
            EXPECT_TRUE(tekst.contains(QString::fromUtf8(czesc))) << czesc << "\n" << tekst.toStdString();
        // Back on the program's own printer, A4 portrait, no tray left chosen.
        const mir::StanDrukowania& stan = mir::StanDrukarki();
        // Checked after each command, so the second one starts from the restored state and not
        // from settings the first left behind.
        EXPECT_EQ(stan.Biezaca(mir::Drukarki()), QStringLiteral("Biuro"));
        EXPECT_EQ(stan.RodzajPapieru, QStringLiteral("A4"));
        EXPECT_TRUE(stan.Pionowa);
        EXPECT_TRUE(stan.Podajniki.isEmpty());
        EXPECT_FALSE(prawdziwe->forma.TrybRecepty);
    }
}
