// The visit window's hand-offs, insurance check and drugs block over a database made from the program's
// template, with the outside program replaced by a recorder and the other windows by the recording fakes.
#include "visits/OknoWizytyBaza.h"
#include "data/util/Cp1250.h"
#include "data/widgets/Kontrolki.h"
#include "data/util/Pliki.h"
#include "data/slowniki/TekstRachunku.h"
#include "data/slowniki/Slowniki.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QTreeWidget>

namespace {

// Expected when no path to the prescription program is set; the settings window opens along with
// it.
const QString kBrakProgramuRecept = QStringLiteral(
    "Aby wystawiać e-recepty/e-skierowania należy zainstalować program 'Ostrel'.\n\nWięcej na karcie 'Integracja' w "
    "ustawieniach programu.");

// Tests arrange the patient, the visit and the canned answers, press a button of the real window,
// then look at what the hooks recorded, at the fields and at the database. No outside program runs
// unless a test removes the recorder.
class Przekazania : public wspolne::OknoWizytyBaza {
protected:
    Przekazania() : OknoWizytyBaza(QByteArrayLiteral("klucz przekazan")) {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PrzygotujBaze());
        MirStanowisko st = NoweStanowisko(1, QStringLiteral("Gabinet 1"));
        st.NAZWA_LEKARZA = st.NAZWA;
        st.prawa = QString(25, QLatin1Char('1'));
        st.WRNazwaProfilu = QStringLiteral("Profil dr Nowej");
        st.WRAutoCopy = 20;
        DodajStanowisko(st);
        E("update kartoteka set pesel = '80030412343', dataurodzenia = '1980-03-04', plec = 'K', KodKasyChorych = '06',"
          " ADRES = 'Kraków', kodpocztowy = '30-001', Ulica = 'Długa', UlicaNumer = '5a', TELEFON = '600100200',"
          " EMAIL = 'anna@example.org' where IDKARTY = 1");
        PrzeladujPacjenta();
        wizyta = Wizyta();
        ASSERT_TRUE(m_program.isValid() && m_dane.isValid());
        // The window looks for the file before it starts anything, so a real executable has to
        // exist even though the recorder below never runs it.
        program = m_program.filePath(QStringLiteral("ostrel"));
        {
            QFile f(program);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("#!/bin/sh\n");
            f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        Ust.ReceptyPlik = program;
        Ust.FakturaPlik = program;
        Ust.OddzialNFZ = QStringLiteral("06");
        Ust.TypDokumentu = QStringLiteral("5");
        Ust.PKWiU = QStringLiteral("85.12");
        Ust.gPrzenosLekiDoZalecen = true;
        Ust.gCheckBoxAutomatycznieAktualizujZaleceniaRecepta = true;
        // The data folder is a global setting. It is redirected to a temporary folder so that
        // copied documents land there, and the old value is kept for TearDown.
        m_poprzednieDane = mir::Foldery().FolderDanych;
        mir::Foldery().FolderDanych = m_dane.path() + QLatin1Char('/');
        UtworzOkno();
        // Stands in for starting the program: it notes the path with its arguments and the
        // clipboard text at that moment, then returns the canned result at once.
        okno->UruchomProgramZewnetrzny = [this](const QString& p, const QStringList& a, const mir::OpcjeOczekiwania& o) {
            uruchomienia << (QStringList{p} + a);
            if (QClipboard* s = QGuiApplication::clipboard())
                schowekPrzyUruchomieniu = s->text();
            mir::WynikOczekiwania w;
            w.Uruchomiono = uruchamia;
            w.Zakonczono = uruchamia;
            w.Schowek = odpowiedz;
            // The end of the program is played out before the call returns, so whatever the window
            // does on that event, such as taking the bill off the clipboard, has happened by the
            // time a click returns.
            if (uruchamia && o.PoZakonczeniu)
                o.PoZakonczeniu();
            return w;
        };
        okno->PokazUstawieniaIntegracji = [this] { ++ustawienia; };
        // Questions are logged as title|text. Answers are taken from the front of the queue, and
        // an empty queue means Yes, so a test queues answers only up to the last one that differs.
        okno->Pytanie = [this](const QString& tytul, const QString& pytanie) {
            pytania << tytul + QLatin1Char('|') + pytanie;
            return odpowiedzi.isEmpty() ? int(QMessageBox::Yes) : odpowiedzi.takeFirst();
        };
    }

    // The global folder is put back first, so later tests do not point at a temporary folder that
    // is about to be removed.
    void TearDown() override
    {
        mir::Foldery().FolderDanych = m_poprzednieDane;
        OknoWizytyBaza::TearDown();
    }

    // Needed after direct SQL changes to the patient: the window works from this open query, which
    // would otherwise still hold the old row.
    void PrzeladujPacjenta()
    {
        dm.ADOQPacjenci.Close();
        dm.ADOQPacjenci.Open();
    }

    // Returns the highest visit number, which is the row just inserted. A second call makes a
    // later visit of the same patient.
    int Wizyta()
    {
        E(QStringLiteral("insert into wizyty (IDKARTYWIZYTY, DATAWIZYTY, NazwaWizyty, idstanowisko, ZMTypZdarzenia,"
                         " ZMPayor, ZMSkierowanie, ZMStatus) values (1, '2026-06-05 00:00:00', 'Porada', 1,"
                         " '4 Porada', 1, 0, 0)"));
        return W(QStringLiteral("select max(IDWIZYTY) from wizyty")).toInt();
    }

    // The row goes to whichever visit the wizyta member names at the time. Type 0 is a billable
    // service, 1001 a main diagnosis and 1000 an additional one.
    void Procedura(int typ, const char* nazwa, int zl, int gr, const char* kod = "")
    {
        E(QStringLiteral("insert into procedury (IDPAC_PROC, ID_PROC_WIZYTA, typ_proc, kod_procedury, nazwa_proc,"
                         " cena_proc, cena_proc_gr) values (1, ?, ?, ?, ?, ?, ?)"),
          {wizyta, typ, QString::fromUtf8(kod), QString::fromUtf8(nazwa), zl, gr});
    }

    // The cursors must stand on the visit before Przygotuj loads it. Rows added later by SQL are
    // not in the lists, so tests insert procedures before calling this. A failed assertion here
    // leaves only this helper, not the calling test.
    void Edytuj(int rodzaj = 1)
    {
        ASSERT_NO_FATAL_FAILURE(UstawKursory(wizyta));
        okno->IdStanowiska = 1;
        okno->IdRezerwacji = -1;
        okno->Przygotuj(rodzaj, false, QString(), QString(), 0, 0, QString(), QString(), 0, QString(), QString());
        okno->RodzajFormularza = rodzaj;
        okno->WczytajListy(1);
        okno->PierwszaAktywacja = false;
    }

    /// The request the last start carried, decoded from its Base64 CP1250 argument.
    QStringList Zadanie() const
    {
        // A request has three parts: program, "remote" and the encoded text. A bill start has only
        // two, since its text goes through the clipboard, and yields an empty list here, as does
        // no start at all.
        if (uruchomienia.isEmpty() || uruchomienia.last().size() != 3)
            return {};
        const QString t = mir::ZCp1250(QByteArray::fromBase64(uruchomienia.last()[2].toLatin1()));
        // Text ending in CR LF splits into one extra empty element. It is checked and then
        // dropped, so the sizes the tests expect count real lines only.
        QStringList l = t.split(QStringLiteral("\r\n"));
        EXPECT_TRUE(l.last().isEmpty()) << "the last line ends with CR LF";
        l.removeLast();
        return l;
    }

    // The file gets no execute permission, which the test of a failed start relies on.
    QString Plik(const QString& nazwa, const QByteArray& tresc)
    {
        const QString p = m_program.filePath(nazwa);
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(tresc);
        return p;
    }

    int wizyta = -1;
    QString program;
    QList<QStringList> uruchomienia;
    QString schowekPrzyUruchomieniu;
    // Setting this to false makes the recorder report a program that could not be started, and its
    // end callback is then not run.
    bool uruchamia = true;
    // No value means that the program left the clipboard alone, which is different from an empty
    // text.
    std::optional<QString> odpowiedz;
    int ustawienia = 0;
    QStringList pytania;
    QList<int> odpowiedzi;
    QTemporaryDir m_program, m_dane;

private:
    QString m_poprzednieDane;
};

// --- e-prescription

TEST_F(Przekazania, ReceptaPrzekazujeDaneIWstawiaLekiDoPierwszegoPustegoPola)
{
    Edytuj();
    UstawTekstMemo(okno->MemoZalecenia, QStringLiteral("Odpoczynek"));
    // The first field is taken, so the answer has to go to the second one, and the message has to
    // name it.
    UstawTekstMemo(okno->MemoRecepta1, QStringLiteral("Lek wcześniejszy"));
    // The drugs end at the ZALECENIA line. The text after it reaches neither the prescription
    // field nor, as checked below, the recommendations.
    odpowiedz = QStringLiteral("Amotaks 1 op.\r\nApap 2 op.\r\nZALECENIA\r\nPić dużo");
    komunikaty.pokazane.clear();
    okno->SpeedButton15->click();

    ASSERT_EQ(uruchomienia.size(), 1);
    EXPECT_EQ(uruchomienia[0][0], QFileInfo(program).absoluteFilePath());
    EXPECT_EQ(uruchomienia[0][1], QStringLiteral("remote"));
    const QStringList z = Zadanie();
    // A prescription request has 18 lines; a referral adds seven more after them. The positions
    // are part of the format, so the lines are checked by index.
    ASSERT_EQ(z.size(), 18);
    EXPECT_EQ(z[0], QStringLiteral("IMIE=Anna"));
    EXPECT_EQ(z[2], QStringLiteral("MSC=Kraków"));
    EXPECT_EQ(z[8], QStringLiteral("PESEL=80030412343"));
    EXPECT_EQ(z[11], QStringLiteral("NFZ=06"));
    // A patient with no other document is sent with type 0, not with an empty value.
    EXPECT_EQ(z[12], QStringLiteral("INNYDOK_TYP=0"));
    EXPECT_EQ(z[15], QStringLiteral("EWUS="));
    EXPECT_EQ(z[16], QStringLiteral("PROFIL=Profil dr Nowej"));
    EXPECT_EQ(z[17], QStringLiteral("AUTO=20"));
    // The patient's data travels in the argument, and the clipboard is already empty when the
    // program starts, so an old text cannot pass for its answer.
    EXPECT_TRUE(schowekPrzyUruchomieniu.isEmpty());

    EXPECT_EQ(komunikaty.pokazane, QStringList{QStringLiteral("Przepisane leki zostały wstawione do pola Recepta #2")});
    EXPECT_EQ(TekstMemo(okno->MemoRecepta2), QStringLiteral("Amotaks 1 op.\r\nApap 2 op."));
    // The block covers all filled prescription fields, one line per field: the two lines of the
    // second field are joined with a comma. A blank line separates the block from the text typed
    // earlier.
    EXPECT_EQ(TekstMemo(okno->MemoZalecenia),
              QStringLiteral("Odpoczynek\r\n\r\nPrzepisano leki:\r\nLek wcześniejszy\r\nAmotaks 1 op., Apap 2 op.\r\n"
                             "--------------------"));
}

TEST_F(Przekazania, ReceptaGdyWszystkiePolaPelneDopisujeDoPierwszego)
{
    Edytuj();
    QPlainTextEdit* recepty[] = {okno->MemoRecepta1, okno->MemoRecepta2, okno->MemoRecepta3, okno->MemoRecepta4};
    for (int i = 0; i < 4; ++i)
        UstawTekstMemo(recepty[i], QStringLiteral("Lek %1").arg(i + 1));
    // With no free field left, the new drugs go below the first field's text after a blank line,
    // and the message changes from "inserted" to "added". The other fields are not touched.
    odpowiedz = QStringLiteral("Nowy lek");
    komunikaty.pokazane.clear();
    okno->SpeedButton15->click();
    EXPECT_EQ(komunikaty.pokazane,
              QStringList{QStringLiteral("Przepisane leki zostały dodane do listy leków w polu Recepta #1")});
    EXPECT_EQ(TekstMemo(okno->MemoRecepta1), QStringLiteral("Lek 1\r\n\r\nNowy lek"));
    EXPECT_EQ(TekstMemo(okno->MemoRecepta4), QStringLiteral("Lek 4"));
}

TEST_F(Przekazania, OdpowiedzBezZmianySchowkaNicNieZmienia)
{
    Edytuj();
    // Two answers must be ignored: no change of the clipboard, and a text of 71,680 characters,
    // which is too long to be a list of drugs.
    for (const std::optional<QString>& o : {std::optional<QString>(), std::optional<QString>(QString(70 * 1024, 'x'))}) {
        odpowiedz = o;
        okno->SpeedButton15->click();
        EXPECT_TRUE(TekstMemo(okno->MemoRecepta1).isEmpty());
    }
    // Both clicks did start the program, so the empty field comes from the ignored answers and not
    // from an earlier refusal.
    EXPECT_EQ(uruchomienia.size(), 2);
}

TEST_F(Przekazania, OdmowyPrzedUruchomieniem)
{
    struct Przypadek {
        const char* sql;
        QString komunikat;
    };
    // Each row damages a patient who is otherwise complete. With both the PESEL number and the
    // birth date gone, the message asks for date and sex; with the date present, only for the sex.
    // The number '8003041234' has ten digits instead of eleven, and a document type of -1 counts
    // as no document.
    const QList<Przypadek> przypadki{
        {"update kartoteka set pesel = null, dataurodzenia = null",
         QStringLiteral("W przypadku braku numeru PESEL należy podać datę urodzenia oraz płeć pacjenta!\r\nPopraw dane "
                        "pacjenta!")},
        {"update kartoteka set pesel = null, plec = null",
         QStringLiteral("W przypadku braku numeru PESEL należy podać płeć pacjenta!\r\nPopraw dane pacjenta!")},
        {"update kartoteka set UlicaNumer = null",
         QStringLiteral("Popraw dane adresowe pacjenta!\r\nDla adresu polskiego wymagane jest podanie następujących "
                        "elementów adresu:\r\n- nazwa miejscowości,\r\n- kod pocztowy,\r\n- numer domu.\r\n\r\nDla "
                        "adresu zagranicznego wymagane jest podanie tylko nazwy państwa.")},
        {"update kartoteka set pesel = '8003041234'",
         QStringLiteral("Dla pacjenta nie podano numeru PESEL lub innego identyfikatora na potrzeby wystawiania "
                        "e-recept.\r\nPopraw dane pacjenta!")},
        {"update kartoteka set pesel = '8003041234', inny_dokument_typ = -1",
         QStringLiteral("Dla pacjenta nie podano numeru PESEL lub innego identyfikatora na potrzeby wystawiania "
                        "e-recept.\r\nPopraw dane pacjenta!")},
    };
    Edytuj();
    for (const Przypadek& p : przypadki) {
        // The valid state is restored before each case, so the damage done by one row cannot
        // trigger the message expected for the next.
        E(QStringLiteral("update kartoteka set pesel = '80030412343', dataurodzenia = '1980-03-04', plec = 'K',"
                         " UlicaNumer = '5a', inny_dokument_typ = null"));
        E(QString::fromLatin1(p.sql));
        PrzeladujPacjenta();
        komunikaty.pokazane.clear();
        okno->SpeedButtonEskierowanie->click();
        EXPECT_EQ(komunikaty.pokazane, QStringList{p.komunikat}) << p.sql;
    }
    // The checks come before the start, so a refused patient's data never leaves the window.
    EXPECT_TRUE(uruchomienia.isEmpty());
}

TEST_F(Przekazania, BezPeselZInnymDokumentemPrzechodzi)
{
    // Birth date and sex remain from SetUp. Together with a document type, country and number they
    // replace the missing PESEL number, whose line is still sent, but empty.
    E("update kartoteka set pesel = null, inny_dokument_typ = 2, inny_dokument_panstwo = 'DE',"
      " inny_dokument_numer = 'C01X00T47'");
    PrzeladujPacjenta();
    Edytuj();
    okno->SpeedButton15->click();
    const QStringList z = Zadanie();
    ASSERT_EQ(z.size(), 18);
    EXPECT_EQ(z[8], QStringLiteral("PESEL="));
    EXPECT_EQ(z[9], QStringLiteral("UR=1980-03-04"));
    EXPECT_EQ(z[12], QStringLiteral("INNYDOK_TYP=2"));
    EXPECT_EQ(z[13], QStringLiteral("INNYDOK_PANSTWO=DE"));
    EXPECT_EQ(z[14], QStringLiteral("INNYDOK_NUMER=C01X00T47"));
}

TEST_F(Przekazania, DomyslnyOddzialZapisanyDopieroPrzyUruchomieniu)
{
    const QString pytanie = QStringLiteral(
        "Uwaga|Nie podano dla pacjenta prawidłowego numeru Oddziału NFZ.\r\n\r\nCzy chcesz użyć domyślnego numeru "
        "Oddziału NFZ [06]?");
    // A single digit is not a valid branch code, so the window offers the default from the
    // settings, here 06.
    E("update kartoteka set KodKasyChorych = '7'");
    PrzeladujPacjenta();
    Edytuj();

    // No: nothing is started nor saved.
    odpowiedzi = {QMessageBox::No};
    // The only queued answer is No. The two clicks that follow find the queue empty and so are
    // answered Yes.
    okno->SpeedButton15->click();
    EXPECT_EQ(pytania, QStringList{pytanie});
    EXPECT_TRUE(uruchomienia.isEmpty());

    // Yes, but the program is missing: the patient stays as they were.
    Ust.ReceptyPlik = program + QStringLiteral(".brak");
    okno->SpeedButton15->click();
    EXPECT_EQ(ustawienia, 1);
    // Agreeing to the default is not enough to store it: with the program file missing the
    // settings open and the patient keeps 7. The code is written only once the start can go ahead.
    EXPECT_EQ(Narzedziem(QStringLiteral("select KodKasyChorych from kartoteka where IDKARTY = 1")), QStringLiteral("7"));

    // Yes with the program: the default is saved and sent.
    Ust.ReceptyPlik = program;
    okno->SpeedButton15->click();
    ASSERT_EQ(uruchomienia.size(), 1);
    EXPECT_EQ(Zadanie().value(11), QStringLiteral("NFZ=06"));
    EXPECT_EQ(Narzedziem(QStringLiteral("select KodKasyChorych from kartoteka where IDKARTY = 1")), QStringLiteral("06"));

    // A default that is no branch code either refuses without a question.
    E("update kartoteka set KodKasyChorych = null");
    PrzeladujPacjenta();
    // The default is now malformed itself, having one digit, so there is nothing to offer and the
    // window refuses outright.
    Ust.OddzialNFZ = QStringLiteral("6");
    pytania.clear();
    komunikaty.pokazane.clear();
    okno->SpeedButton15->click();
    EXPECT_TRUE(pytania.isEmpty());
    EXPECT_EQ(komunikaty.pokazane,
              QStringList{QStringLiteral("Nie podano dla pacjenta prawidłowego numeru Oddziału NFZ.\r\nPopraw dane "
                                         "pacjenta (dla obcokrajowców należy podać Oddział NFZ ze względu na miejsce "
                                         "przebywania)?")});
    // Still the single start from the accepted default.
    EXPECT_EQ(uruchomienia.size(), 1);
}

TEST_F(Przekazania, BrakProgramuOtwieraUstawieniaANieuruchomionyMowiOTym)
{
    Edytuj();
    // An empty path opens the settings. A path to an existing file that cannot be run is a
    // different case, tested below, and gives only a message with that path.
    Ust.ReceptyPlik = QString();
    okno->SpeedButton15->click();
    EXPECT_EQ(komunikaty.pokazane, QStringList{kBrakProgramuRecept});
    EXPECT_EQ(ustawienia, 1);
    EXPECT_TRUE(uruchomienia.isEmpty());

    // The real start of a file that is no program.
    Ust.ReceptyPlik = Plik(QStringLiteral("nie_program"), "tekst");
    // Without the hook the window falls back to its own way of starting programs, so the failure
    // reported here comes from the operating system.
    okno->UruchomProgramZewnetrzny = nullptr;
    komunikaty.pokazane.clear();
    okno->SpeedButton15->click();
    EXPECT_EQ(komunikaty.pokazane, QStringList{QStringLiteral("Nie można uruchomić programu: ") + Ust.ReceptyPlik});
}

TEST_F(Przekazania, ZbytDlugiOpisNieJestPrzekazany)
{
    Edytuj();
    // A description of 102,400 characters is refused as a whole; it is not cut down to fit.
    UstawTekstMemo(okno->MemoOpisWizyty, QString(100 * 1024, QLatin1Char('a')));
    okno->SpeedButtonEskierowanie->click();
    EXPECT_EQ(komunikaty.pokazane,
              QStringList{QStringLiteral("Opis wizyty jest zbyt długi, aby przekazać go do programu 'Ostrel'.")});
    EXPECT_TRUE(uruchomienia.isEmpty());
}

// --- e-referral

TEST_F(Przekazania, SkierowanieNiesieOpisIRozpoznaniaTejWizyty)
{
    // Procedura writes to the visit in wizyta, so the member is pointed at a later visit for one
    // row and then put back before Edytuj opens the current one.
    const int biezaca = wizyta;
    wizyta = Wizyta();
    Procedura(1001, "Z późniejszej wizyty", 0, 0, "J01");
    wizyta = biezaca;
    Procedura(1001, "Zapalenie oskrzeli", 0, 0, "J20");
    Procedura(1001, "Drugie główne", 0, 0, "J21");
    Procedura(1000, "Nadciśnienie", 0, 0, "I10");
    Edytuj();
    // Other visits' rows listed too: they are never sent.
    okno->CheckBoxRozZWszystkich->setChecked(true);
    okno->WczytajListeRozpoznan(1, QVariant());
    // Three diagnoses of this visit and one of the later visit. Without this check the test could
    // pass merely because the foreign row was never listed.
    ASSERT_EQ(okno->ListViewRozpoznania->topLevelItemCount(), 4);
    UstawTekstMemo(okno->MemoOpisWizyty, QStringLiteral("Kaszel\r\nod tygodnia"));
    UstawTekstMemo(okno->MemoZalecenia, QStringLiteral("Inhalacje"));
    okno->SpeedButtonEskierowanie->click();
    const QStringList z = Zadanie();
    // 18 common lines and seven of the referral. The last two are the diagnoses, so of the two
    // main ones only J21 is sent and J20 is left out.
    ASSERT_EQ(z.size(), 25);
    EXPECT_EQ(z[18], QStringLiteral("SKIEROWANIE=Tak"));
    // A request holds one item per line, so a line break inside a text is replaced by #$#; a real
    // one would be read as the start of a new item.
    EXPECT_EQ(z[19], QStringLiteral("OPIS=Kaszel#$#od tygodnia"));
    EXPECT_EQ(z[20], QStringLiteral("ZALECENIA=Inhalacje"));
    // The first main row in the list's order (newest first).
    EXPECT_EQ(z[23], QStringLiteral("ROZPOZNANIE_1=J21 Drugie główne"));
    EXPECT_EQ(z[24], QStringLiteral("ROZPOZNANIE_2=I10 Nadciśnienie"));
}

TEST_F(Przekazania, OdpowiedzSkierowaniaKopiujePlikiIDopisujeTylkoSkopiowane)
{
    Edytuj();
    UstawTekstMemo(okno->MemoOpisWizyty, QStringLiteral("Kaszel"));
    const QString pdf = Plik(QStringLiteral("skier.pdf"), "%PDF-1.4 e-skierowanie");
    // A symbolic link to the very same document. It is refused although its target exists and can
    // be copied.
    const QString link = m_dane.filePath(QStringLiteral("link.pdf"));
    ASSERT_TRUE(QFile::link(pdf, link));
    // Four referrals: two name the real file, one the link and one a missing file. The control
    // character after 111 must vanish, leaving 111X, and the doubled space before 5678 must be
    // trimmed.
    odpowiedz = QStringLiteral("ESKI: 111\x01X File: %1 Pin: 1234\r\nESKI: 222 File: %1 Pin:  5678\r\n"
                               "ESKI: 333 File: %2 Pin: 9999\r\nESKI: 444 File: /nie/ma.pdf Pin: 0000\r\n")
                    .arg(pdf, link);
    komunikaty.pokazane.clear();
    okno->SpeedButtonEskierowanie->click();

    const QString folder = m_dane.filePath(QStringLiteral("dokumentacja"));
    // One message for each of the two files that were refused, then the summary, which counts just
    // the two that were copied.
    EXPECT_EQ(komunikaty.pokazane,
              (QStringList{QStringLiteral("Nie można skopiować pliku skierowania do folderu: ") + folder + "/",
                           QStringLiteral("Nie można skopiować pliku skierowania do folderu: ") + folder + "/",
                           QStringLiteral("Informacja o wystawionych e-skierowania [2] została dodana do opisu wizyty "
                                          "oraz dokumentacji zewnętrznej.")}));
    // Referrals whose file was not copied are left out, so the description never refers to a
    // document that is not in the records.
    EXPECT_EQ(TekstMemo(okno->MemoOpisWizyty),
              QStringLiteral("Kaszel\r\nWystawiono skierowanie: \r\n111X Pin: 1234\r\n222 Pin: 5678"));
    // Both referrals came with the same file name. The second copy gets the suffix _1 instead of
    // overwriting the first, and each row keeps its own referral number.
    EXPECT_EQ(Narzedziem(QStringLiteral("select typ || '|' || ID_WYNIK_WIZYTA || '|' || wartosc || '|' || nazwa from"
                                        " wyniki order by 1")),
              QStringLiteral("4|%1|skier.pdf|111X\n4|%1|skier_1.pdf|222").arg(wizyta));
    QFile kopia(QDir(folder).filePath(QStringLiteral("skier_1.pdf")));
    ASSERT_TRUE(kopia.open(QIODevice::ReadOnly));
    EXPECT_EQ(kopia.readAll(), QByteArray("%PDF-1.4 e-skierowanie"));
}

// --- bill

TEST_F(Przekazania, RachunekProceduryIWizytaNaSchowku)
{
    // Both services are billed, the later one first. The diagnosis below has a price too, but its
    // type keeps it off the bill.
    Procedura(0, "A", 30, 50);
    Procedura(0, "B", 50, 0);
    Procedura(1001, "Rozpoznanie nie jest usługą", 99, 0, "J20");
    // Deleted after it was reported: kept for the platform, never billed.
    Procedura(0, "Usunięta", 70, 0);
    E(QStringLiteral("update procedury set ZMStatus = 3, ZMRefID = 'R-7' where nazwa_proc = 'Usunięta'"));
    // The buyer has a loyalty card of 320 points: discount level 2.
    const QStringList poziomy = PoziomyRabatu;
    // Each entry reads level=points. The card's 320 points pass the 250 of level 2 but not the 500
    // of level 3, hence NAB_RABAT#2. The list is global, so the previous one is put back at the
    // end.
    PoziomyRabatu = {"1=100", "2=250", "3=500"};
    E(QStringLiteral("insert into Karty (ID_PAC_KAR, K_NUMER) values (1, 'K-0001')"));
    E(QStringLiteral("insert into karty_trans (ID_KT_KARTY, ID_KT_PAC, KT_TYP, KT_PUNKTY, KT_DATA)"
                     " select ID_KARTY, 1, 1, 320, '2026-01-01 00:00:00' from Karty"));
    Edytuj();
    okno->AdvEditNazwa->setText(QStringLiteral("Porada #1"));
    okno->AdvEditKoszt->setText(QStringLiteral("120"));
    Ust.FakturaAsk = 2;
    Ust.gFakturaTylkoProcedury = false;
    okno->SpeedButtonRachunek->click();
    ASSERT_EQ(uruchomienia.size(), 1);
    // There is no third argument: the bill is handed over on the clipboard, which the recorder
    // reads at the moment of the start.
    EXPECT_EQ(uruchomienia[0], (QStringList{QFileInfo(program).absoluteFilePath(), QStringLiteral("remote")}));
    // Every line in its order: names, złoty and grosze of each service, the later procedure first, the visit
    // last without a grosze line.
    EXPECT_EQ(schowekPrzyUruchomieniu.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts),
              (QStringList{"TYP#5#TYP", "PKWIU#85.12#PKWIU", "NAB_NAZWA#Anna Nowak#NAB_NAZWA",
                           "NAB_ADRES1#Długa 5a#NAB_ADRES1", "NAB_ADRES2#30-001 Kraków#NAB_ADRES2",
                           "NAB_EMAIL#anna@example.org#NAB_EMAIL", "NAB_RABAT#2#NAB_RABAT", "USLUGA_NUM#3#USLUGA_NUM",
                           "USLUGA_1#B#USLUGA_1", "USLUGA_CENA_1#50#USLUGA_CENA_1", "USLUGA_CENA_GR1#0#USLUGA_CENA_GR1",
                           "USLUGA_2#A#USLUGA_2", "USLUGA_CENA_2#30#USLUGA_CENA_2", "USLUGA_CENA_GR2#50#USLUGA_CENA_GR2",
                           "USLUGA_3#Porada  1#USLUGA_3", "USLUGA_CENA_3#120#USLUGA_CENA_3"}));
    // The program has ended: the bill leaves the clipboard.
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());

    // With only procedures billed, the count drops from 3 to 2 and the visit's lines disappear.
    Ust.gFakturaTylkoProcedury = true;
    okno->SpeedButtonRachunek->click();
    EXPECT_TRUE(schowekPrzyUruchomieniu.contains(QStringLiteral("USLUGA_NUM#2#USLUGA_NUM")));
    EXPECT_FALSE(schowekPrzyUruchomieniu.contains(QStringLiteral("USLUGA_3")));
    EXPECT_FALSE(schowekPrzyUruchomieniu.contains(QStringLiteral("Usunięta")));
    PoziomyRabatu = poziomy;
}

TEST_F(Przekazania, RachunekPytaAzDoPotwierdzenia)
{
    Edytuj();
    okno->AdvEditNazwa->setText(QStringLiteral("Porada"));
    okno->AdvEditKoszt->setText(QStringLiteral("80"));
    Ust.FakturaAsk = 1;
    Ust.gFakturaTylkoProcedury = true;
    // Four clicks but three answers. No and Cancel both stop the bill and leave the question in
    // force. Yes starts the program and sets FakturaAsk to 2, so the fourth click starts it
    // without asking: three questions, two starts.
    odpowiedzi = {QMessageBox::No, QMessageBox::Cancel, QMessageBox::Yes};
    for (int i = 0; i < 4; ++i)
        okno->SpeedButtonRachunek->click();
    EXPECT_EQ(pytania.size(), 3);
    EXPECT_TRUE(pytania.value(0).startsWith(
        QStringLiteral("Uwaga|Za pomocą programu Brenvo można wystawiać wyłącznie rachunki dla osób fizycznych")));
    EXPECT_EQ(Ust.FakturaAsk, 2);
    ASSERT_EQ(uruchomienia.size(), 2);
    // A visit without procedures sends itself, whatever the setting.
    EXPECT_TRUE(schowekPrzyUruchomieniu.endsWith(
        QStringLiteral("USLUGA_NUM#1#USLUGA_NUM\r\nUSLUGA_1#Porada#USLUGA_1\r\nUSLUGA_CENA_1#80#USLUGA_CENA_1\r\n")));

    // With no bill program set, the message names Brenvo and its own settings tab, and the
    // settings open.
    Ust.FakturaPlik = QString();
    komunikaty.pokazane.clear();
    okno->SpeedButtonRachunek->click();
    EXPECT_EQ(komunikaty.pokazane,
              QStringList{QStringLiteral("Aby wystawiać rachunki lub faktury należy zainstalować program 'Brenvo'.\n\n"
                                         "Więcej na karcie 'Brenvo' w ustawieniach programu.")});
    EXPECT_EQ(ustawienia, 1);
}

// --- eWUŚ

TEST_F(Przekazania, EwusBlednyPeselBladISukces)
{
    Edytuj();
    Ust.gEwusFolder = QStringLiteral("/tmp/ewus");
    fake::KlientEWUS& e = uslugi.ezdrowie.klient;
    // Known earlier results, so that the failed check below can be seen to leave them alone.
    okno->AdvEditeWusStatus->setText(QStringLiteral("uprawnienie do świadczeń"));
    okno->AdvEditeWusOperacja->setText(QStringLiteral("OP-1"));

    // The last digit is a check digit. The weights 1, 3, 7, 9 repeated over 8003041234 give 87, so
    // the digit has to be 10 − 7 = 3; with 6 the number is wrong although its length is right.
    E("update kartoteka set pesel = '80030412346'");
    PrzeladujPacjenta();
    okno->UstawZmiany(false);
    komunikaty.pokazane.clear();
    okno->Button4->click();
    EXPECT_EQ(komunikaty.pokazane, QStringList{QStringLiteral("Osoba nie została automatycznie sprawdzona w systemie "
                                                              "eWUŚ.\n\nBrak lub błędny numer PESEL")});
    // A wrong number is turned away before the service is called.
    EXPECT_TRUE(uslugi.Wywolania(QStringLiteral("eWUS::SprawdzUbezpieczenie")).isEmpty());
    EXPECT_FALSE(okno->Zmieniono);

    E("update kartoteka set pesel = '80030412343'");
    PrzeladujPacjenta();
    // When the service reports an error, its description is shown as it is. The earlier status and
    // operation number stay, the visit is not marked as changed, and no answer is stored.
    e.blad = true;
    e.opisBledu = QStringLiteral("Brak połączenia z serwerem");
    komunikaty.pokazane.clear();
    okno->Button4->click();
    EXPECT_EQ(komunikaty.pokazane, QStringList{QStringLiteral("Brak połączenia z serwerem")});
    EXPECT_EQ(okno->AdvEditeWusStatus->text(), QStringLiteral("uprawnienie do świadczeń"));
    EXPECT_EQ(okno->AdvEditeWusOperacja->text(), QStringLiteral("OP-1"));
    EXPECT_FALSE(okno->Zmieniono);
    EXPECT_TRUE(uslugi.Wywolania(QStringLiteral("eWUS::ZapiszOdpowiedz")).isEmpty());

    e.blad = false;
    e.opisBledu.clear();
    e.opisStatusu = QStringLiteral("osoba bez uprawnień");
    e.idOperacji = QStringLiteral("OP-2");
    e.informacjeDodatkowe = QStringLiteral("Pacjent zadeklarował ubezpieczenie");
    // The lowest byte is the red component, so 0x0000FF has to come out as red. Read in the usual
    // RGB order it would be blue.
    e.kolory[QStringLiteral("osoba bez uprawnień")] = 0x0000FF;
    komunikaty.pokazane.clear();
    okno->Button4->click();
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("eWUS::SprawdzUbezpieczenie")).last(),
              QStringLiteral("eWUS::SprawdzUbezpieczenie(80030412343)"));
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("eWUS::ZapiszOdpowiedz")),
              QStringList{QStringLiteral("eWUS::ZapiszOdpowiedz(/tmp/ewus)")});
    EXPECT_EQ(okno->AdvEditeWusStatus->text(), e.OpisStatusu(QStringLiteral(":")));
    EXPECT_EQ(e.separator, QStringLiteral(":"));
    EXPECT_EQ(okno->AdvEditeWusOperacja->text(), QStringLiteral("OP-2"));
    EXPECT_EQ(okno->AdvEditeWusStatus->palette().color(QPalette::Base), QColor(Qt::red));
    // The additional information gets a message of its own, after the status.
    EXPECT_EQ(komunikaty.pokazane,
              (QStringList{QStringLiteral("Status osoby został sprawdzony:\n\n") + okno->AdvEditeWusStatus->text(),
                           QStringLiteral("Informacja dodatkowa: Pacjent zadeklarował ubezpieczenie")}));
    EXPECT_TRUE(okno->Zmieniono);
    // The status is stored with the visit.
    komunikaty.pokazane.clear();
    // On failure the messages shown by the save are printed, since they tell why it was refused.
    ASSERT_TRUE(okno->ZapiszDane()) << komunikaty.pokazane.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Narzedziem(QStringLiteral("select eWUS_status || '|' || eWUS_IDOPERACJI from wizyty where IDWIZYTY = %1")
                             .arg(wizyta)),
              okno->AdvEditeWusStatus->text() + QStringLiteral("|OP-2"));
}

TEST_F(Przekazania, InformacjaDlaPacjentaBezUprawnien)
{
    Edytuj();
    // The menu entry is looked up by this internal name, not by its caption, so the name must stay
    // the same in the window and here.
    QAction* a = okno->PozycjaMenu2(QStringLiteral("gdfgdfgd"));
    ASSERT_NE(a, nullptr);
    a->trigger();
    // The recorded call holds the whole letter as one of its arguments. Only its beginning, with
    // patient, visit and title, and its end are compared.
    const QStringList w = uslugi.Wywolania(QStringLiteral("TFormWizyty::DrukujDokumentZSzablonu"));
    ASSERT_EQ(w.size(), 1);
    EXPECT_TRUE(w[0].startsWith(QStringLiteral("TFormWizyty::DrukujDokumentZSzablonu(1,%1,Informacja dla pacjenta,NFZ "
                                               "nie potwierdza Pani/Pana uprawnienia do świadczeń.")
                                    .arg(wizyta)))
        << w[0].toStdString();
    EXPECT_TRUE(w[0].endsWith(QStringLiteral("ubezpieczenia zdrowotnego.,150)")));
}

// --- drugs block

TEST_F(Przekazania, BlokLekowWPoluFormularza)
{
    struct Przypadek {
        int rodzaj;
        bool przenos;
        QString zalecenia, zaleceniaBadania;
    };
    const QString blok = QStringLiteral("Przepisano leki:\r\nApap\r\n--------------------");
    // The form kind picks the target: 1 writes the block to MemoZalecenia, 4 to MemoOpisBadZalec,
    // and 2 to neither. With the setting off, kind 1 writes nothing either.
    const QList<Przypadek> przypadki{
        {1, true, QStringLiteral("Dieta\r\n\r\n") + blok, QStringLiteral("Kontrola")},
        {4, true, QStringLiteral("Dieta"), QStringLiteral("Kontrola\r\n\r\n") + blok},
        {2, true, QStringLiteral("Dieta"), QStringLiteral("Kontrola")},
        {1, false, QStringLiteral("Dieta"), QStringLiteral("Kontrola")},
    };
    for (const Przypadek& p : przypadki) {
        Edytuj(p.rodzaj);
        Ust.gPrzenosLekiDoZalecen = p.przenos;
        UstawTekstMemo(okno->MemoZalecenia, QStringLiteral("Dieta"));
        UstawTekstMemo(okno->MemoOpisBadZalec, QStringLiteral("Kontrola"));
        // The flag is cleared after the two texts are set, so the check below shows that editing a
        // prescription field alone marks the visit as changed.
        okno->UstawZmiany(false);
        UstawTekstMemo(okno->MemoRecepta2, QStringLiteral("Apap"));
        EXPECT_TRUE(okno->Zmieniono) << p.rodzaj;
        // The automatic rebuild belongs to the text visit; the other forms rebuild on request.
        okno->AktualizujZaleceniaLeki(nullptr);
        // Exactly one block is expected. For kind 1 the edit may already have built it, so the
        // explicit rebuild must replace the block and not add a second.
        EXPECT_EQ(TekstMemo(okno->MemoZalecenia), p.zalecenia) << p.rodzaj << p.przenos;
        EXPECT_EQ(TekstMemo(okno->MemoOpisBadZalec), p.zaleceniaBadania) << p.rodzaj << p.przenos;
        // The same window serves all the cases, so the drug is removed before the next form is
        // opened.
        UstawTekstMemo(okno->MemoRecepta2, QString());
    }
}

TEST_F(Przekazania, WczytanieWizytyNieZmieniaZalecen)
{
    // The visit is stored with a drug but with no block in its recommendations. Automatic updating
    // is on, yet filling the fields while loading must not count as an edit: the text stays as
    // stored and the visit unchanged.
    E(QStringLiteral("update wizyty set ZALECENIA = 'Dieta', RECEPTA = 'Apap' where IDWIZYTY = %1").arg(wizyta));
    Edytuj();
    EXPECT_EQ(TekstMemo(okno->MemoZalecenia), QStringLiteral("Dieta"));
    EXPECT_FALSE(okno->Zmieniono);
}

TEST_F(Przekazania, PrzyciskiSlownikowBadania)
{
    Edytuj(4);
    fake::FormSlownikWybor& s = uslugi.wizyty.formSlownikWybor;

    komunikaty.pokazane.clear();
    // All prescription fields are empty, so there is nothing to take over and the user is told
    // where to write a prescription.
    okno->SpeedButtonPobierzZRecept->click();
    EXPECT_EQ(komunikaty.pokazane, QStringList{QStringLiteral("Nie wystawiono żadnych recept. Wystaw recepty na karcie "
                                                              "Recepty lub kliknij przycisk Recepty.")});
    // A blank line separates drugs, and the lines of one drug are joined with a comma: "Apap" and
    // "1 op." become one line, and Ibuprom starts the next. The result goes below the text already
    // there.
    UstawTekstMemo(okno->MemoRecepta1, QStringLiteral("Apap\r\n1 op.\r\n\r\nIbuprom"));
    UstawTekstMemo(okno->MemoOpisBadLeki, QStringLiteral("Witamina D"));
    okno->SpeedButtonPobierzZRecept->click();
    EXPECT_EQ(TekstMemo(okno->MemoOpisBadLeki), QStringLiteral("Witamina D\r\nApap, 1 op.\r\nIbuprom"));

    // The fake dictionary returns these as the chosen entries. They are joined with commas, and
    // the one containing a space is put in quotes.
    s.wynik.Wybrane = {QStringLiteral("J06"), QStringLiteral("R50 gorączka")};
    UstawTekstMemo(okno->MemoOpisBadDiagnoza, QStringLiteral("Infekcja"));
    uslugi.wywolania.clear();
    okno->SpeedButtonWizyta2Diagnoza->click();
    EXPECT_EQ(TekstMemo(okno->MemoOpisBadDiagnoza), QStringLiteral("Infekcja\r\nJ06,\"R50 gorączka\""));
    // value(0) yields an empty string if no call was recorded, so a dictionary that did not open
    // fails the check without stopping the test.
    EXPECT_TRUE(uslugi.Wywolania(QStringLiteral("TFormSlownikWybor::UstawSlownik")).value(0).startsWith(
        QStringLiteral("TFormSlownikWybor::UstawSlownik(Słownik rozpoznań,5,")));

    uslugi.wywolania.clear();
    okno->SpeedButton8->click();
    EXPECT_TRUE(uslugi.Wywolania(QStringLiteral("TFormSlownikWybor::WstawZeSlownika")).value(0).startsWith(
        QStringLiteral("TFormSlownikWybor::WstawZeSlownika(BADANIA_DIAGNOZA,Diagnoza")));

    // A double click on filled recommendations opens nothing unless AutoSlownik is on; the button always does.
    UstawTekstMemo(okno->MemoOpisBadZalec, QStringLiteral("Kontrola"));
    s.wynik.Wybrane = {QStringLiteral("Dużo pić")};
    uslugi.wywolania.clear();
    // Passing the text field as the sender imitates a double click on it; a click on the button
    // comes with the button as the sender.
    okno->SpeedButtonWizyta2ZaleceniaClick(okno->MemoOpisBadZalec);
    EXPECT_TRUE(uslugi.Wywolania(QStringLiteral("TFormSlownikWybor::ShowModal")).isEmpty());
    Ust.AutoSlownik = true;
    okno->SpeedButtonWizyta2ZaleceniaClick(okno->MemoOpisBadZalec);
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormSlownikWybor::ShowModal")).size(), 1);
    // Switched off again so that the next click shows the button working without the setting.
    Ust.AutoSlownik = false;
    okno->SpeedButtonWizyta2Zalecenia->click();
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormSlownikWybor::UstawSlownik")).value(0),
              QStringLiteral("TFormSlownikWybor::UstawSlownik(Słownik zaleceń,3,true,,0,false)"));
    EXPECT_TRUE(TekstMemo(okno->MemoOpisBadZalec).contains(QStringLiteral("Dużo pić")));
}

}  // namespace
