#pragma once
// The sending window: one e-mail with attachments (PDF files optionally encrypted with a password) or one
// SMS to one recipient. One instance for the whole run, preset by its openers through the messaging
// services and shown modally; it keeps its state between uses.
#include "data/uslugi/UslugiWiadomosci.h"
#include "messaging/SesjaSMTP.h"
#include "messaging/WiadomoscEmail.h"

#include <QtCore/QDateTime>
#include <QtWidgets/QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QFileDialog;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
namespace mir {
class PytaniaIKomunikaty;
}
namespace ustawieniaokno {
class RozwijanaLista;
}

class TFormSendEmail : public QDialog, public uslugi::TFormSendEmail {
    Q_OBJECT
public:
    explicit TFormSendEmail(QWidget* parent = nullptr);

    // Controls ---------------------------------------------------------------------------------------------
    QComboBox* AdvComboBoxTyp;
    QLineEdit* AdvEditSendto;
    QPushButton* Button2;
    ustawieniaokno::RozwijanaLista* AdvComboBoxSzablon;
    QPushButton* ButtonWybierzSzablon;
    QPushButton* ButtonEdytujSzablon;
    QLineEdit* AdvEditTemat;
    QPlainTextEdit* MemoTresc;
    QGroupBox* AdvGroupBoxZalaczniki;
    QTreeWidget* ListViewZalaczniki;
    QPushButton* ButtonDodajZalacznik;
    QPushButton* ButtonUsun;
    QPushButton* ButtonPodgla;
    QCheckBox* AdvOfficeCheckBoxSzyfrujZalaczniki;
    QLineEdit* AdvEditPassword;
    QPushButton* ButtonGenerujHaslo;
    QPushButton* ButtonwlasneHaslo;
    QLineEdit* AdvEditSzyfrowanieInfo;
    QPushButton* ButtonZapisz;
    QPushButton* Button4;
    QPushButton* Button1;
    QProgressBar* ProgressBar1;
    QPlainTextEdit* MemoTelePordaSzablon;
    QPlainTextEdit* MemoSzablonWyslaniePliku;
    QPlainTextEdit* MemoOdpSMS;
    QFileDialog* OpenDialog1;

    // State the openers and the handlers share -------------------------------------------------------------
    int Rodzaj = 0;
    /// Invalid: no visit.
    QDateTime DataWizyty;
    int IdStanowiska = -1;
    QString WizytaPacjent, WizytaOpis, WizytaZalecenia, WizytaRozpoznanie, NazwaDokumentu;
    QString HasloZalacznikow;
    bool HasloZPESEL = false;
    int IdSzablonu = -1;

    // Operations of the openers ----------------------------------------------------------------------------
    void UstawWiadomosc(const QString& adres, const QString& temat, const QString& zalacznik, int rodzaj,
                        const QDateTime& dataWizyty, bool ukryjWybor) override;
    void UstawKodZalacznikow(const QString& haslo, bool zPESEL);
    void UstawKodZalacznikow(int flaga, const QString& haslo, bool zPeselu) override;
    /// One attachment row (nothing for a missing file, nor for a row of the same caption and path).
    void DodajZalacznik(const QString& nazwa, const QString& sciezka, bool zaznaczony);
    void DodajZalacznik(const QString& plik) override;
    void DodajZalacznikNazwany(const QString& plik, const QString& nazwa, bool zaznaczony) override;
    void UstawStanowisko(int idStanowiska) override { IdStanowiska = idStanowiska; }
    void UstawNazwePacjenta(const QString& nazwa) override { WizytaPacjent = nazwa; }
    void UstawTekstyWizyty(const QString& opis, const QString& zalecenia, const QString& rozpoznanie,
                           const QString& nazwaDokumentu) override;
    void UstawTresc(const QString& tresc) override;
    QString KodZalacznikow() const override { return HasloZalacznikow; }
    QString TekstKoduZalacznikow() const override;
    QString ZamienZnaczniki(const QString& tekst) const;
    QString InformacjaOSzyfrowaniu() const;
    /// The e-mail send: 1 sent, -2 not (the reason shown).
    int WyslijWiadomosc();
    int ShowModal() override;

    // Services of the SMS gateway, the download and the encryption -----------------------------------------
    int PobierzPlik(QProgressBar* pasek, const QString& adres, const QString& plik, const QString& pytanie,
                    const QString& nazwa, bool bezPytania) override;
    bool PobierzNadawcowSMS(const QString& host, const QString& uzytkownik, const QString& hasloMD5, QStringList& lista,
                            QString& blad) override;
    int PobierzSaldoSMS(const QString& host, const QString& uzytkownik, const QString& hasloMD5, QString& blad, int& liczbaSMS,
                        double& punkty) override;
    int WyslijSMS(const QString& uzytkownik, const QString& hasloMD5, const QString& numer, const QString& nadawca,
                  bool eco, const QString& tresc, QString& blad, QString& idWiadomosci, const QString& data) const;
    static QString OpisBleduSMS(const QString& kod);
    static QString NumerSMS(const QString& numer);
    static QString KodujURL(const QString& tekst);
    QString PobierzTekst(const QString& url) const;
    static bool SzyfrujPDF(const QString& wejscie, const QString& wyjscie, const QString& haslo);

    // The reminders' mail: one SMTP session for a whole run, one message at a time through this window's
    // recipient, subject, body and attachment list --------------------------------------------------------
    /// Opens (any open session closed first) or closes the session. -2: server, user name or password
    /// missing (one message each); otherwise 1 when a session is open after the call, else 0.
    int PolaczSMTP(bool otworz);
    /// Fills the window for one message: the recipient, the subject and body with the window's placeholders
    /// filled (the visit ones as for no visit: the visit this window last held is another patient's), and
    /// the file `zalacznik` as the only attachment when it exists.
    void PrzygotujWiadomosc(const QString& adres, const QString& temat, const QString& tresc,
                            const QString& zalacznik);
    /// Sends the window's message over the open session. 1 the server took it; -1 no open session (no
    /// message); -2 not sent (a message only for missing sender settings).
    int WyslijWiadomoscSMTP();
    /// Why the last message of WyslijWiadomoscSMTP was not sent.
    QString BladSMTP() const { return m_bladSMTP; }
    /// The file sent for attachment row `wiersz` (0-based): the row's own, or with the encryption box checked
    /// and a password set a PDF's protected copy, added to `kopie` for deletion once the message is built.
    /// False when a PDF that should travel encrypted cannot be: the message must not go.
    bool clMailMessage1LoadAttachment(int wiersz, QString& plik, QStringList& kopie);

    // Hooks for tests ----------------------------------------------------------------------------------------
    /// Messages (null: message boxes over this window).
    mir::PytaniaIKomunikaty* Komunikaty = nullptr;
    /// The files of "Dodaj" (null: OpenDialog1).
    std::function<QStringList()> WybierzPliki;

public slots:
    void FormActivate();
    void ButtonZapiszClick();
    void Button4Click();
    void Button1Click();
    void AdvComboBoxTypChange();
    void WybierzOsobe();
    void AdvComboBoxSzablonDropDown();
    void AdvComboBoxSzablonChange();
    void ButtonWybierzSzablonClick();
    void ButtonEdytujSzablonClick();
    void ButtonDodajZalacznikClick();
    void ButtonUsunClick();
    void ButtonPodglaClick();
    void CheckListBoxZalacznikiOldClick();
    void ListViewZalacznikiSelectItem();
    void AdvOfficeCheckBoxSzyfrujZalacznikiClick();
    void AdvEditPasswordChange();
    void ButtonGenerujHasloClick();
    void ButtonwlasneHasloClick();

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    mir::PytaniaIKomunikaty& K() const;
    mir::WartosciZnacznikow Wartosci() const;
    /// Loads the default template of kinds 3 and 4 (made when missing) into subject and body.
    void WczytajSzablonDomyslny();
    void UstawPrzyciskiZalacznikow();
    /// The settings window on its mail (3) or SMS (10) page.
    void PokazUstawienia(int strona);
    /// The activation's template load is due: after a preset and after "Edytuj szablon". Other
    /// activations (a message box closing, the user coming back from another program) keep the edits.
    bool aktywacjaDoWykonania_ = false;
    mir::SesjaSMTP m_sesja;
    QString m_bladSMTP;
};
