// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
// The sending window over a database copy: the openers' preset, the default templates of the visit's
// e-mails, the placeholders, the attachment rows, the password and note, and the order of the checks of
// "Wyślij".
#include "OknoWysylania.h"

#include "data/widgets/Kontrolki.h"
#include "messaging/WiadomoscEmail.h"
#include "shell/ui/UstawieniaProgramu.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>

using namespace okno_wysylania;

namespace {

// The visit moment shared by the tests. The expected texts spell its date out as "14-12-2026", so
// a new date means changing those literals as well; no expected text shows its time.
const QDateTime kDzien(QDate(2026, 12, 14), QTime(9, 30));

// Writes a small file under the temporary folder and returns its full path. The local QFile closes
// when the function returns, so the content is on disk before the window is given the path.
QString Plik(const QTemporaryDir& d, const QString& nazwa, const QByteArray& tresc = "x")
{
    const QString p = d.filePath(nazwa);
    // QFile::open creates no folders, so "a/opis.pdf" needs its parent made first. For a plain
    // name the parent is the temporary folder itself, and mkpath leaves an existing folder alone.
    QDir().mkpath(QFileInfo(p).path());
    QFile f(p);
    f.open(QIODevice::WriteOnly);
    f.write(tresc);
    return p;
}

// Reads the first column of the top-level rows from top to bottom, so comparing the result with a
// list checks the names, their number and their order at once.
QStringList Podpisy(const QTreeWidget* l)
{
    QStringList p;
    for (int i = 0; i < l->topLevelItemCount(); ++i)
        p << l->topLevelItem(i)->text(0);
    return p;
}

}  // namespace

// Presets the same window eight times in a row without a reset between, so a state left by one
// kind, such as a locked type box or a hidden attachment group, would fail the next case.
TEST_F(OknoWysylania, PresetByKindAndHiddenChoices)
{
    struct Przypadek {
        int rodzaj;
        bool ukryj;
    };
    for (const Przypadek& p : {Przypadek{0, false}, Przypadek{0, true}, Przypadek{1, false}, Przypadek{1, true},
                               Przypadek{3, false}, Przypadek{3, true}, Przypadek{4, false}, Przypadek{4, true}}) {
        SCOPED_TRACE(testing::Message() << "rodzaj " << p.rodzaj << " ukryj " << p.ukryj);
        // Leftovers planted before each preset. The body must be emptied for each kind here, while
        // the visit description may survive only for kinds 3 and 4.
        o->UstawTresc(QStringLiteral("stara treść"));
        o->WizytaOpis = QStringLiteral("opis");
        o->AdvComboBoxSzablon->clear();
        o->UstawWiadomosc(QStringLiteral("adres@example.pl"), QStringLiteral("Temat"), QString(), p.rodzaj, kDzien,
                          p.ukryj);
        // Kinds 3 and 4 are e-mails tied to a visit: the type box shows index 0, as for kind 0,
        // but is locked. Kind 4, for example, gives wizyta true and sms false, so index 0,
        // disabled, with the subject enabled.
        const bool wizyta = p.rodzaj >= 3;
        const bool sms = p.rodzaj == 1;
        EXPECT_EQ(o->AdvComboBoxTyp->currentIndex(), sms ? 1 : 0);
        EXPECT_EQ(o->AdvComboBoxTyp->isEnabled(), !wizyta);
        EXPECT_EQ(o->AdvEditSendto->text(), "adres@example.pl");
        EXPECT_EQ(o->AdvEditTemat->text(), "Temat");
        EXPECT_EQ(o->AdvEditTemat->isEnabled(), !sms);
        // isHidden() reads the widget's own hide flag. This test never shows the window, so
        // isVisible() would be false for each child and could not tell the cases apart.
        EXPECT_EQ(o->AdvGroupBoxZalaczniki->isHidden(), sms);
        EXPECT_TRUE(o->MemoTresc->toPlainText().isEmpty());
        EXPECT_EQ(o->WizytaOpis.isEmpty(), !wizyta);
        EXPECT_EQ(o->IdSzablonu, -1);
        EXPECT_EQ(o->AdvComboBoxTyp->isHidden(), p.ukryj);
        EXPECT_EQ(o->AdvComboBoxSzablon->isHidden(), p.ukryj);
        EXPECT_EQ(o->ButtonWybierzSzablon->isHidden(), p.ukryj);
        EXPECT_EQ(o->ButtonEdytujSzablon->isHidden(), !wizyta);
        EXPECT_TRUE(o->ButtonWybierzSzablon->isEnabled());
        EXPECT_FALSE(o->ButtonUsun->isEnabled());
        EXPECT_FALSE(o->ButtonPodgla->isEnabled());
        EXPECT_TRUE(o->ProgressBar1->isHidden());
    }
    // Switching the kind empties the recipient.
    o->UstawWiadomosc(QStringLiteral("a@b.pl"), QString(), QString(), 0, QDateTime(), false);
    o->AdvComboBoxTyp->setCurrentIndex(1);
    // A setCurrentIndex() from code does not emit activated(), which QComboBox keeps for a user's
    // choice, so the tests call the change handler themselves.
    o->AdvComboBoxTypChange();
    EXPECT_TRUE(o->AdvEditSendto->text().isEmpty());
}

// Opens the window twice for each default template: the first opening has to create the row in
// sl_szablony_pow, the second has to find it and fill the message from it again.
TEST_F(OknoWysylania, DefaultTemplatesMadeOnceAndFilled)
{
    // Counts rows with exactly this name. Equality keeps "%" and "_" as plain characters, and the
    // binary collation makes letter case count.
    const auto ile = [this](const QString& nazwa) {
        return W(QStringLiteral("select count(*) from sl_szablony_pow where nazwa = ? collate binary"), {nazwa}).toInt();
    };
    // A template whose name the station's name would match as a pattern.
    wspolne::Wykonaj(db(), QStringLiteral("insert into sl_szablony_pow (Nazwa, Temat, TRESC) values (?, ?, ?)"),
                     {QStringLiteral("TELEKONSULTACJA : 50 - Gabinet"), QStringLiteral("CUDZY"), QStringLiteral("cudzy")});
    struct Przypadek {
        int rodzaj;
        bool wlasne;
        QString nazwa;
        QString temat;
        QString wTresci;
    };
    // With own templates on, the name gets " : " and the station's name, here station 7's
    // "50%_Gabinet". The line break that ends wTresci makes sure nothing follows the filled-in
    // value on its line.
    const Przypadek przypadki[] = {
        {3, false, QStringLiteral("TELEKONSULTACJA"), QStringLiteral("TELEKONSULTACJA MEDYCZNA w dniu: 14-12-2026"),
         QStringLiteral("Pacjent: Nowak Jan\n")},
        {3, true, QStringLiteral("TELEKONSULTACJA : 50%_Gabinet"),
         QStringLiteral("TELEKONSULTACJA MEDYCZNA w dniu: 14-12-2026"), QStringLiteral("Pacjent: Nowak Jan\n")},
        {4, false, QStringLiteral("WYSŁANIE DOKUMENTU"), QStringLiteral("Dokument dotyczący wizyty z dnia: 14-12-2026"),
         QStringLiteral("W załączeniu przesyłam dokument: Skierowanie\n")},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa.toStdString());
        Ust.WlasneSzablonyMaili = p.wlasne;
        for (int otwarcie = 0; otwarcie < 2; ++otwarcie) {
            // The patient and the visit texts go in before the preset, which has to keep them for
            // kinds 3 and 4.
            o->UstawNazwePacjenta(QStringLiteral("Nowak Jan"));
            o->UstawTekstyWizyty(QStringLiteral("opis"), QString(), QString(), QStringLiteral("Skierowanie"));
            o->UstawWiadomosc(QStringLiteral("jan@example.pl"), QString(), QString(), p.rodzaj, kDzien, false);
            // The preset alone leaves the body empty, as the first test checks; the template is
            // filled in when the window activates, so the checks must come after this call.
            Pokaz();
            EXPECT_EQ(ile(p.nazwa), 1);
            EXPECT_EQ(o->AdvEditTemat->text(), p.temat);
            const QString tresc = o->MemoTresc->toPlainText();
            EXPECT_TRUE(tresc.contains(p.wTresci)) << tresc.toStdString();
            EXPECT_TRUE(tresc.endsWith(QStringLiteral("Nadawcą wiadomości jest:\ndr Anna Żak\nGabinet Żak, ul. Polna 1")))
                << tresc.toStdString();
            EXPECT_FALSE(tresc.contains(QStringLiteral("#WIZYTA"))) << tresc.toStdString();
            // Filling leaves #SZYFROWANIE# as it stands, so the teleconsultation body still holds
            // it here; the body for kind 4 has none.
            EXPECT_EQ(tresc.contains(QStringLiteral("#SZYFROWANIE#")), p.rodzaj == 3);
            EXPECT_EQ(o->IdSzablonu, W(QStringLiteral("select ids from sl_szablony_pow where nazwa = ? collate binary"),
                                       {p.nazwa}).toInt());
            // The template list was filled anew and shows the template.
            EXPECT_EQ(o->AdvComboBoxSzablon->currentText(), p.nazwa);
            // Without hiding, the next Pokaz() would find the window already open and would not
            // count as a new opening.
            o->hide();
        }
    }
    // Read as a pattern, "50%_Gabinet" would match "50 - Gabinet": "%" takes " -" and "_" takes
    // the blank. The station still got its own template with its own subject, so the lookup
    // compares names literally.
    EXPECT_EQ(ile(QStringLiteral("TELEKONSULTACJA : 50 - Gabinet")), 1);
    // Three rows made by the loop, the foreign one inserted above, and the two reminder templates
    // that the last test lists: 3 + 1 + 2 = 6.
    EXPECT_EQ(W(QStringLiteral("select count(*) from sl_szablony_pow")).toInt(), 6);
    // The stored text is the hidden memo's, line for line, with CR LF.
    const QString zapisany =
        W(QStringLiteral("select TRESC from sl_szablony_pow where nazwa = 'TELEKONSULTACJA'")).toString();
    EXPECT_EQ(zapisany, TekstMemo(o->MemoTelePordaSzablon));
    // Ties the test to the length of the template text: adding or removing a line there changes
    // this number.
    EXPECT_EQ(zapisany.count(QStringLiteral("\r\n")), 18);
    // The row keeps its placeholders unfilled, which lets the same template serve other visits;
    // only the window's copy gets the values.
    EXPECT_TRUE(zapisany.startsWith(QStringLiteral(
        "Dziękujemy za skorzystanie z opcji telekonsultacji medycznej w dniu #WIZYTA_DATA#\r\n\r\nProszę")));
    // Activations without a new preset (a message box closing) keep the user's edits.
    o->UstawWiadomosc(QString(), QString(), QString(), 3, kDzien, false);
    Pokaz();
    o->MemoTresc->setPlainText(QStringLiteral("moja treść"));
    // The first Pokaz() has used up the preset. Hiding and showing again activates the window with
    // no UstawWiadomosc() between, so the template must not overwrite the body.
    o->hide();
    Pokaz();
    EXPECT_EQ(o->MemoTresc->toPlainText(), "moja treść");
}

// Calls ZamienZnaczniki() directly, without showing the window, so the result depends only on the
// station, the visit date, the visit texts and the program's header.
TEST_F(OknoWysylania, PlaceholdersFilledInOrder)
{
    // The program's header stands in when a station has none. Its outer blanks and line breaks are
    // trimmed and the inner break becomes CR LF, giving "Przychodnia Zdrówko\r\nul. Leśna 2".
    Okno<TFormUstawienia>().MemoNaglowek->setPlainText(QStringLiteral("  Przychodnia Zdrówko\nul. Leśna 2\n\n"));
    struct Przypadek {
        const char* opis;
        QDateTime data;
        int stanowisko;
        QString opisWizyty;
        QString tekst;
        QString wynik;
    };
    // The first four are replaced, the reservation number by nothing as there is no reservation.
    // The last three must come back unchanged: matching is case-sensitive and unknown names are
    // left alone.
    const QString t = QStringLiteral("#WIZYTA_DATA#|#IMIE_NAZWISKO_LEKARZA#|#NAGLOWEK_STANOWISKA#|#REZERWACJA_ID#|"
                                     "#wizyta_data#|#SZYFROWANIE#|#INNE#");
    // Days are counted from 30 December 1899, so 9 January 1900 is day 10 and still means no date,
    // while 10 January is day 11 and is printed. The description is put in before the header is
    // replaced, so a header placeholder inside it is filled too. Unknown station 99 has no doctor
    // but still gets the program's header.
    const Przypadek przypadki[] = {
        {"no visit date", QDateTime(), 7, QString(), t,
         QStringLiteral("|dr Anna Żak|Gabinet Żak, ul. Polna 1||#wizyta_data#|#SZYFROWANIE#|#INNE#")},
        {"day 11 is a date", QDateTime(QDate(1900, 1, 10), QTime(0, 0)), 7, QString(), t,
         QStringLiteral("10-01-1900|dr Anna Żak|Gabinet Żak, ul. Polna 1||#wizyta_data#|#SZYFROWANIE#|#INNE#")},
        {"day 10 is none", QDateTime(QDate(1900, 1, 9), QTime(0, 0)), 7, QString(), QStringLiteral("[#WIZYTA_DATA#]"),
         QStringLiteral("[]")},
        {"a value holding a later placeholder", kDzien, 7, QStringLiteral("Opis: #NAGLOWEK_STANOWISKA#"),
         QStringLiteral("#WIZYTA_OPIS#"), QStringLiteral("Opis: Gabinet Żak, ul. Polna 1")},
        {"unknown station", kDzien, 99, QString(), QStringLiteral("#IMIE_NAZWISKO_LEKARZA#|#NAGLOWEK_STANOWISKA#"),
         QStringLiteral("|Przychodnia Zdrówko\r\nul. Leśna 2")},
        {"station without a header", kDzien, 8, QString(), QStringLiteral("#NAGLOWEK_STANOWISKA#"),
         QStringLiteral("Przychodnia Zdrówko\r\nul. Leśna 2")},
        {"every occurrence", kDzien, 7, QString(), QStringLiteral("#WIZYTA_DATA# i #WIZYTA_DATA#"),
         QStringLiteral("14-12-2026 i 14-12-2026")},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        o->UstawStanowisko(p.stanowisko);
        o->UstawWiadomosc(QString(), QString(), QString(), 3, p.data, false);
        // Set for each row, even to empty, because a preset of kind 3 keeps the description left
        // by the row before.
        o->WizytaOpis = p.opisWizyty;
        EXPECT_EQ(o->ZamienZnaczniki(p.tekst), p.wynik);
    }
    // The settings window is shared between tests and the fixture does not reset this memo, so a
    // header left here would reach later tests.
    Okno<TFormUstawienia>().MemoNaglowek->clear();
}

// A row is identified by its shown name together with its path: the same file may appear under two
// names, and two files may share a name, but the same pair is not added twice.
TEST_F(OknoWysylania, AttachmentRowsByNameAndPath)
{
    QTemporaryDir d;
    const QString a = Plik(d, QStringLiteral("a/opis.pdf"));
    const QString b = Plik(d, QStringLiteral("b/opis.pdf"));
    // The third argument of the preset is an attachment, which makes the first row.
    o->UstawWiadomosc(QString(), QString(), a, 0, QDateTime(), false);
    o->DodajZalacznik(a);                                     // the same file under the same name
    o->DodajZalacznikNazwany(a, QStringLiteral("opis"), true);  // "opis.pdf" too, the same key
    o->DodajZalacznikNazwany(a, QStringLiteral("wynik"), false);
    o->DodajZalacznikNazwany(b, QStringLiteral("opis"), true);  // another folder: another row
    // Neither a path with no file behind it nor an empty path adds a row.
    o->DodajZalacznikNazwany(d.filePath(QStringLiteral("brak.pdf")), QStringLiteral("brak"), true);
    o->DodajZalacznik(QString(), QString(), true);
    // What remains of the calls: a/opis.pdf from the preset, the same file as "wynik" with the
    // extension added, and b/opis.pdf, in the order they were added.
    EXPECT_EQ(Podpisy(o->ListViewZalaczniki),
              (QStringList{QStringLiteral("opis.pdf"), QStringLiteral("wynik.pdf"), QStringLiteral("opis.pdf")}));
    // The last argument is the check mark: false still adds the row, only unchecked.
    EXPECT_EQ(o->ListViewZalaczniki->topLevelItem(1)->checkState(0), Qt::Unchecked);
    // "Dodaj" takes each chosen file; selecting enables "Usuń" and "Podgląd".
    const QString c = Plik(d, QStringLiteral("skan.pdf.txt"));
    // Takes the place of the file dialog. Of the two files only c is new, a being the first row
    // already, so 3 rows become 4. The lambda refers to locals of this test, which is why
    // TearDown() must clear it from the longer-lived window.
    o->WybierzPliki = [&] { return QStringList{c, a}; };
    o->ButtonDodajZalacznik->click();
    EXPECT_EQ(o->ListViewZalaczniki->topLevelItemCount(), 4);
    EXPECT_FALSE(o->ButtonUsun->isEnabled());
    o->ListViewZalaczniki->topLevelItem(3)->setSelected(true);
    EXPECT_TRUE(o->ButtonUsun->isEnabled());
    EXPECT_TRUE(o->ButtonPodgla->isEnabled());
    o->ButtonUsun->click();
    EXPECT_EQ(Podpisy(o->ListViewZalaczniki).size(), 3);
    EXPECT_FALSE(Podpisy(o->ListViewZalaczniki).contains(QStringLiteral("skan.pdf.txt")));
}

// Walks through the states of the attachment password: taken from the PESEL, the user's own,
// generated, and switched off. After the loop each step starts from the state the previous one
// left, so their order matters.
TEST_F(OknoWysylania, PasswordButtonsNoteAndCode)
{
    Ust.PDFActvateProtection = true;
    struct Przypadek {
        int cyfry;
        QString notka;
        QString kod;
    };
    // The setting chooses how many digits the texts announce: 0 all, 1 the last six, 2 the last
    // eight.
    const Przypadek przypadki[] = {
        {0, QStringLiteral("Uwaga! Załączniki szyfrowane są numerem PESEL (wszystkie cyfr)."),
         QStringLiteral("Kod do załączników: numer PESEL.")},
        {1, QStringLiteral("Uwaga! Załączniki szyfrowane są numerem PESEL (ostanie 6 cyfr)."),
         QStringLiteral("Kod do załączników: numer PESEL (ostanie 6 cyfr).")},
        {2, QStringLiteral("Uwaga! Załączniki szyfrowane są numerem PESEL (ostanie 8 cyfr)."),
         QStringLiteral("Kod do załączników: numer PESEL (ostanie 8 cyfr).")},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.cyfry);
        Ust.gTeleWizytaCheckBoxPESELLiczbaCyfr = p.cyfry;
        o->UstawKodZalacznikow(1, QStringLiteral("85072312345"), true);
        o->UstawWiadomosc(QString(), QString(), QString(), 3, kDzien, false);
        Pokaz();
        // The field holds all eleven digits whatever the setting; only the note and the code text
        // differ between the cases. It stays locked as long as the password comes from the PESEL.
        EXPECT_EQ(o->AdvEditPassword->text(), "85072312345");
        EXPECT_FALSE(o->AdvEditPassword->isEnabled());
        EXPECT_FALSE(o->ButtonGenerujHaslo->isEnabled());
        EXPECT_TRUE(o->ButtonwlasneHaslo->isEnabled());
        EXPECT_EQ(o->AdvEditSzyfrowanieInfo->text(), p.notka);
        EXPECT_EQ(o->TekstKoduZalacznikow(), p.kod);
        o->hide();
    }
    // "Własne hasło" leaves the PESEL; "Generuj hasło" gives six digits and is the code.
    o->ButtonwlasneHaslo->click();
    EXPECT_FALSE(o->HasloZPESEL);
    EXPECT_TRUE(o->AdvEditPassword->isEnabled());
    EXPECT_TRUE(o->ButtonGenerujHaslo->isEnabled());
    EXPECT_FALSE(o->ButtonwlasneHaslo->isEnabled());
    EXPECT_EQ(o->AdvEditSzyfrowanieInfo->text(),
              "Uwaga! Załączniki szyfrowane są kodem wysłanym wiadomością SMS lub podanym podczas wizyty.");
    o->ButtonGenerujHaslo->click();
    // The digits differ from run to run, so only their form is checked; leading zeros are allowed.
    // The checks below compare the code with what the field holds.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9]{6}$")).match(o->AdvEditPassword->text()).hasMatch());
    EXPECT_EQ(o->KodZalacznikow(), o->AdvEditPassword->text());
    EXPECT_EQ(o->TekstKoduZalacznikow(), "Kod do załączników: " + o->AdvEditPassword->text());
    // Unchecked: no code, the password and the note off.
    o->AdvOfficeCheckBoxSzyfrujZalaczniki->click();
    EXPECT_EQ(o->TekstKoduZalacznikow(), "");
    EXPECT_FALSE(o->AdvEditPassword->isEnabled());
    EXPECT_FALSE(o->AdvEditSzyfrowanieInfo->isEnabled());
    EXPECT_EQ(o->AdvEditSzyfrowanieInfo->text(), "");
    // With the note setting off the box gives an empty note.
    Ust.gTeleAddInfoSzyfr = false;
    // Ticks the box again. The note field is enabled, but its text stays empty because the setting
    // is read anew at this click.
    o->AdvOfficeCheckBoxSzyfrujZalaczniki->click();
    EXPECT_TRUE(o->AdvEditSzyfrowanieInfo->isEnabled());
    EXPECT_EQ(o->AdvEditSzyfrowanieInfo->text(), "");
}

// Each step fails one check of the send button and expects that check's message alone, with the
// focus moved to the field to correct.
TEST_F(OknoWysylania, SendChecksInOrderWithFocus)
{
    Ust.PDFActvateProtection = true;
    o->UstawWiadomosc(QString(), QString(), QString(), 1, QDateTime(), false);
    Pokaz();
    struct Krok {
        const char* opis;
        int typ;
        QString adres;
        QString komunikat;
        QWidget* fokus;
        QString haslo;
    };
    const QString pusteHaslo = QStringLiteral("Jeżeli włączono szyfrowanie załączników, to pole hasło nie może być puste!");
    // The steps follow the order of the checks. "600 123 45" has eight digits once the blanks are
    // gone, so it is neither 9 nor 11. The password is empty in the first two steps as well, yet
    // the recipient's message is the only one shown.
    const Krok kroki[] = {
        {"empty recipient", 1, QString(), QStringLiteral("Wypełnij pole [Wyślij do]!"), o->AdvEditSendto},
        {"short number", 1, QStringLiteral("600 123 45"),
         QStringLiteral("Numer odbiorcy musi mieć 9 lub 11 cyfr!\nPoprawny numer to np. 600123456 lub 48600123456"),
         o->AdvEditSendto},
        {"empty password", 0, QStringLiteral("jan@example.pl"), pusteHaslo, o->AdvEditPassword},
        // Blanks are no password: the PDF would go with none.
        {"blank password", 0, QStringLiteral("jan@example.pl"), pusteHaslo, o->AdvEditPassword, QStringLiteral("   ")},
        {"tab and blank password", 0, QStringLiteral("jan@example.pl"), pusteHaslo, o->AdvEditPassword,
         QStringLiteral("\t ")},
    };
    for (const Krok& kr : kroki) {
        SCOPED_TRACE(kr.opis);
        k.pokazane.clear();
        o->AdvComboBoxTyp->setCurrentIndex(kr.typ);
        // Changing the type empties the recipient, so the address has to be set after this call.
        o->AdvComboBoxTypChange();
        o->AdvEditSendto->setText(kr.adres);
        o->AdvEditPassword->setText(kr.haslo);
        // Moves the focus away first; otherwise the password field, focused by one step, would let
        // the next pass without any focus change.
        o->Button4->setFocus();
        o->ButtonZapisz->click();
        EXPECT_EQ(k.pokazane, QStringList{kr.komunikat});
        // focusWidget() gives the window's own focus child even when the desktop has not made the
        // window active, which hasFocus() would require.
        EXPECT_EQ(o->focusWidget(), kr.fokus);
    }
}

// Picks a stored template by hand for an ordinary e-mail, so that one choice sets the subject, the
// body, the template's id and the attachment row.
TEST_F(OknoWysylania, ChosenTemplateFillsSubjectBodyAndAttachment)
{
    QTemporaryDir d;
    const QString regulamin = Plik(d, QStringLiteral("regulamin.pdf"));
    wspolne::Wykonaj(db(), QStringLiteral("insert into sl_szablony_pow (Nazwa, Temat, TRESC, ZALACZNIK) values (?, ?, ?, ?)"),
                     {QStringLiteral("Regulamin"), QStringLiteral("Regulamin – #WIZYTA_DATA#"),
                      QStringLiteral("Dzień dobry #WIZYTA_PACJENT#,\r\nwizyta #REZERWACJA_DATA# #REZERWACJA_GODZINA#"),
                      regulamin});
    o->UstawWiadomosc(QStringLiteral("jan@example.pl"), QString(), QString(), 0, kDzien, false);
    // Set after the preset, which for kind 0 clears visit data such as the description.
    o->WizytaPacjent = QStringLiteral("Jan Nowak");
    Pokaz();
    // The list is read once, in name order, nothing chosen.
    o->AdvComboBoxSzablon->showPopup();
    o->AdvComboBoxSzablon->hidePopup();
    QStringList nazwy;
    for (int i = 0; i < o->AdvComboBoxSzablon->count(); ++i)
        nazwy << o->AdvComboBoxSzablon->itemText(i);
    // Exactly three names also shows that activation and the opened list did not fill it twice. In
    // this order "Regulamin" stands at index 1, the index chosen below.
    EXPECT_EQ(nazwy, (QStringList{QStringLiteral("E-MAIL - przypomnienie"), QStringLiteral("Regulamin"),
                                  QStringLiteral("SMS - przypomnienie")}));
    EXPECT_EQ(o->AdvComboBoxSzablon->currentIndex(), -1);
    o->AdvComboBoxSzablon->setCurrentIndex(1);
    o->AdvComboBoxSzablonChange();
    EXPECT_EQ(o->IdSzablonu, W(QStringLiteral("select IDS from sl_szablony_pow where Nazwa = 'Regulamin'")).toInt());
    EXPECT_EQ(o->AdvEditTemat->text(), "Regulamin – 14-12-2026");
    // With no reservation both placeholders become empty, which leaves the blank before the first
    // and the one between them: two blanks after "wizyta". The stored CR LF reads back from the
    // memo as a single line feed.
    EXPECT_EQ(o->MemoTresc->toPlainText(), "Dzień dobry Jan Nowak,\nwizyta  ");
    EXPECT_EQ(Podpisy(o->ListViewZalaczniki), QStringList{QStringLiteral("regulamin.pdf")});
    // Choosing it again adds no second row.
    o->AdvComboBoxSzablonChange();
    // The handler adds the attachment again, but the same name and path already have a row.
    EXPECT_EQ(o->ListViewZalaczniki->topLevelItemCount(), 1);
}
