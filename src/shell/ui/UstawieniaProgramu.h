#pragma once
// The settings window "Ustawienia": twelve pages of controls over the program-wide settings held in
// memory (Ustawienia.h), the five free texts kept as files in the data folder, the status colours and
// the custom reservation kinds. Showing it copies the settings into the controls; "Zapisz" copies them
// back (the settings file itself is written when the program closes) and writes the five texts.
//
// Every bound control is one row of TabelaWiazan(): the control's objectName, the setting's section and
// key (as in the settings table) and how the control shows it. The same rows drive the loading into the
// controls and the copying back, so a control cannot be loaded from one setting and saved into another.
#include "shell/Ustawienia.h"

#include <QtCore/QVariant>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTimer;
class QWidget;
class TMD5;

namespace mir {
class PytaniaIKomunikaty;
class SterownikDrukarek;
}  // namespace mir

namespace ustawieniaokno {

/// A combo box that says when its list is about to drop down, so the list can be filled first.
class RozwijanaLista : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void showPopup() override;

signals:
    void Rozwijanie();
};

/// How a control shows its setting.
enum class Wiazanie {
    Znacznik,        // check box, boolean setting
    ZnacznikLiczba,  // check box, integer setting: ticked when 1; saved 1 or 0
    Liczba,          // numeric edit, integer setting
    Indeks,          // drop-down list, item index (0 for the first item)
    Tekst,           // edit or editable combo box, text as shown
    TekstPrzyciety,  // as Tekst, saved without leading and trailing blanks and control characters
    Kolor,           // colour panel, colour value
    TypDokumentu,    // "Rachunek" / "Faktura", stored as "5" / "1"
};

/// One bound control. Sekcja and Klucz name a key of the settings table, except:
/// "CustomItem_<n>" with "Color" or "Name": the custom reservation kind n (1..3);
/// an empty Sekcja with "gEwusPlatformaTestowa": the in-memory test-platform flag.
struct WiazanieUstawienia {
    const char* Kontrolka;
    const char* Sekcja;
    const char* Klucz;
    Wiazanie Rodzaj;

    QString NazwaKontrolki() const { return QString::fromLatin1(Kontrolka); }
};

/// Every bound control of the window, page by page.
const std::vector<WiazanieUstawienia>& TabelaWiazan();
/// The setting of a row in `cel` (bool, int or QString), and its setter.
QVariant WartoscWiazania(const mir::CelUstawien& cel, const WiazanieUstawienia& w);
void UstawWartoscWiazania(const mir::CelUstawien& cel, const WiazanieUstawienia& w, const QVariant& wartosc);
/// The settings-table entry of a row, or null for the rows that have none (custom kinds, test flag).
const mir::KluczUstawienia* KluczWiazania(const WiazanieUstawienia& w);

// The five texts -------------------------------------------------------------------------------

/// A text file: a byte-order mark (UTF-8, UTF-16) is honoured, otherwise UTF-8 or, when the bytes are
/// not valid UTF-8, CP1250. Lines may end with CR LF, LF or CR; the text comes back with LF for every line
/// break (the one after the last line too, which a memo shows as an empty last line and ZapiszTekstDoPliku
/// does not count). False (and `tekst` untouched) when the file cannot be read.
bool CzytajTekstZPliku(const QString& sciezka, QString& tekst);
/// Writes the memo text as UTF-8 without a byte-order mark, every line (the last too) ended by CR LF,
/// replacing the file whole and atomically, for its owner only (0600): the old file stays intact if the
/// write fails. An empty last line of the memo (the text ending with a line break) is not written. False
/// with the Polish message (path and reason) in `blad` on failure.
bool ZapiszTekstDoPliku(const QString& sciezka, const QString& tekst, QString* blad = nullptr);

}  // namespace ustawieniaokno

class TFormUstawienia : public QDialog {
    Q_OBJECT
public:
    explicit TFormUstawienia(QWidget* parent = nullptr);
    ~TFormUstawienia() override;

    // Operations other windows use --------------------------------------------------------------
    /// The page the next showing opens (3 mail, 10 SMS, 15 "Integracja"; any other: the default) and
    /// whether the view is restricted to the templates, eWUŚ and telemedicine pages.
    void UstawWidok(int strona, bool ograniczony);
    /// The print header as HTML (TekstNaHTML of MemoNaglowek).
    QString PodajNaglowek() const;
    QString PodajStopke() const;
    /// The lines of the header and of the footer memo as the document builders copy them: the memo's lines
    /// without the empty line a final line break shows.
    QStringList LinieNaglowka() const;
    QStringList LinieStopki() const;
    QString PodajNaglowekRecepty() const;
    /// Extra laboratory tests, trimmed.
    QString PodajBadaniaLab() const;
    /// Examination devices, trimmed.
    QString PodajAparaty() const;
    bool CzyRachunki() const { return true; }
    /// MD5 of the text's CP1250 bytes, 32 upper-case hexadecimal digits.
    QString LiczMD5(const QString& tekst);
    /// Reloads the five memos from their files; a missing or unreadable file leaves its memo as it is.
    void WczytajTeksty();
    /// Writes the five memos to their files, each replaced atomically; a failure on one file does not stop
    /// the next. Returns one message per file that could not be written (path and reason).
    QStringList ZapiszTeksty();

    /// -1, or the page code the next showing opens.
    int ZadanaStrona = -1;
    bool WidokOgraniczony = false;

    // Hooks for tests and for the program --------------------------------------------------------
    /// Messages and questions (null: message boxes over this window).
    mir::PytaniaIKomunikaty* Komunikaty = nullptr;
    /// The print system (null: the program's).
    mir::SterownikDrukarek* Sterownik = nullptr;
    /// The picture chooser of "Wstaw / Zmień" (null: a file dialog); "" when nothing was chosen.
    std::function<QString()> WybierzPlikLogo;
    /// The colour chooser of the colour panels (null: the colour dialog); false when cancelled.
    std::function<bool(quint32& kolor)> WybierzKolor;

    // Pages and the controls other code reads ----------------------------------------------------
    QTabWidget* PageControl1;
    QWidget *TabSheetWydruk, *TabSheetRecepta, *TabSheet3, *TabSheet2, *TabSheetZdalna, *TabSheet1,
        *TabSheetEtykiety, *TabSheetFaktura, *TabSheetPoczta, *TabSheetSMS, *TabSheetEwus, *TabSheet4;
    QPlainTextEdit *MemoNaglowek, *MemoStopkaUser, *MemoBadaniaLabDodatkowe, *MemoNagRecepta, *MemoAparaty;
    QPushButton *Button1, *Button2;
    TMD5* MD51;
    QTimer* Timer1;

public slots:
    void FormActivate();
    void Button1Click();  // "Zapisz"
    void Button2Click();  // "Zamknij"
    void Button3Click();  // logo: "Wstaw / Zmień"
    void Button4Click();  // logo: "Usuń"
    void Panel3Click();   // every colour panel
    void AdvComboBoxNazwaStanowiskaDropDown();
    void AdvComboBoxReceptaDrukarkaDropDown();
    void AdvComboBoxReceptaDrukarkaPodajnikDropDown();
    void AdvComboBoxReceptaDrukarkaChange();
    void AdvComboBoxReceptaDrukarka1Change();
    void AdvComboBoxReceptaDrukarka2Change();
    void CheckBoxZmienParametryReceptyClick();
    void CheckBoxZapisujJakoPDFClick();
    // mail, SMS, eWUŚ and telemedicine
    void AdvComboBoxUstwaieniaChange();
    void AdvComboBoxNazwaDropDown();
    void BitBtn1Click();
    void AdvEditSMSUserChange();
    void CheckBoxSMSEcoClick();
    void CheckBoxeWusClick();
    void AdvEditDomainChange();
    void Button6Click();
    void Timer1Timer();
    void Button7Click();
    void Button8Click();
    void Button5Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    // building
    void ZbudujStroneNaglowki();
    void ZbudujStroneRecepta();
    void ZbudujStroneOpcjeWydruku();
    void ZbudujStroneRejestracja();
    void ZbudujStroneBadania();
    void ZbudujStroneSzablony();
    void ZbudujStroneInne();
    void ZbudujStroneIntegracja();
    void ZbudujStronePoczta();
    void ZbudujStroneSMS();
    void ZbudujStroneEwus();
    void ZbudujStroneTeleMedycyna();
    QLineEdit* Edycja(const char* nazwa, QWidget* rodzic);
    QLineEdit* EdycjaLiczby(const char* nazwa, QWidget* rodzic);
    QCheckBox* Znacznik(const char* nazwa, const QString& tekst, QWidget* rodzic);
    QComboBox* Lista(const char* nazwa, const QStringList& pozycje, QWidget* rodzic);
    ustawieniaokno::RozwijanaLista* ListaEdytowalna(const char* nazwa, const QStringList& pozycje, QWidget* rodzic);
    QPushButton* PanelKoloru(const char* nazwa, QWidget* rodzic);
    QWidget* PolePliku(QLineEdit* edycja, const QString& filtr, bool folder);
    /// An edit of a service's host, with the form it takes as its hint.
    QLineEdit* PoleHosta(const char* nazwa, QWidget* rodzic);
    /// An edit of a trusted-authorities file with its chooser.
    QWidget* PolePlikuCA(const char* nazwa, QWidget* rodzic);
    QPlainTextEdit* Memo(const char* nazwa, const QString& tekst, QWidget* rodzic);
    template <class T>
    T* K(const char* nazwa) const;

    // the bindings
    void WczytajKontrolki();
    void ZapiszKontrolki();
    /// Everything "Zapisz" does but closing: the settings, the print margin, the eWUŚ client and, when
    /// asked, the five texts. False, with nothing saved, when a host field holds no host (its message shown,
    /// its page opened).
    bool Zapisz(bool teksty);
    /// Each host field the user can see now, if filled, as the host it gives (an https address becomes its
    /// host); false at the first that gives none, with its message shown and the field focused.
    bool SprawdzHosty();
    void AktualizujKlientaEwus();
    void UstawKolorPanelu(QPushButton* panel, quint32 kolor);

    mir::PytaniaIKomunikaty& Pytania();
    mir::SterownikDrukarek& Drukarki();
    bool SprawdzKontoSMS();
    void OprozniajPodajnik(int uklad);

    class KomunikatyOkna;
    std::unique_ptr<KomunikatyOkna> komunikatyOkna_;
    QGroupBox* grupaSzablon5_ = nullptr;
    QGroupBox* grupaPrzelewy24_ = nullptr;
    QWidget* paneleWUS_ = nullptr;
    QLabel* labelKod_ = nullptr;
    QLabel* label8_ = nullptr;
    QLabel* notaNazwaSMS_ = nullptr;
    bool wczytywanie_ = false;
    QStringList zgloszoneSekrety_;  // the secrets the keyring could not take that were reported this run
};

template <class T>
T* TFormUstawienia::K(const char* nazwa) const
{
    return findChild<T*>(QString::fromLatin1(nazwa));
}

/// Opens the invoicing web site of the settings (FakturaWWW): only an https address (the scheme in any
/// letter case); otherwise a message says what is wrong and nothing is opened.
void OtworzStroneFaktur();
/// Who opens the address (the desktop's browser unless a test set another) and shows the messages.
void UstawOtwieraczStronFaktur(std::function<bool(const QString& adres)> otwieracz,
                               mir::PytaniaIKomunikaty* komunikaty = nullptr);
