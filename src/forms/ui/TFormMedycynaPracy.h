#pragma once
// "Medycyna pracy": the one dialog in which an occupational-medicine document is filled before it is
// printed: rulings, certificates and referrals, one tab per document kind, with the patient's data above
// the tabs. The dialog stores nothing; after "Drukuj dokument" its caller hands the values to the kind's
// printout by control name, so the names below are an interface and the radio captions set by the wording
// handlers are printed data.
#include <QtCore/QDate>
#include <QtCore/QMap>

#include <functional>
#include <utility>

#include "data/uslugi/UslugiFormularzy.h"
#include "forms/ui/OknoWpisu.h"
#include "forms/ui/PanelCzynnikow.h"

namespace mir {
class RaportForm;
}

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QTabWidget;
class QToolButton;

class TFormMedycynaPracy : public OknoWpisu, public uslugi::TFormMedycynaPracy {
    Q_OBJECT
public:
    explicit TFormMedycynaPracy(QWidget* parent = nullptr);

    // What callers use.
    void UstawRodzajDokumentu(int rodzaj, bool reset) override;
    QString PodajImieNazwisko() const override;
    QString PodajAdres() const override;
    void UstawZachowajRozpoznanie(bool zachowaj) override { ZachowajRozpoznanie_ = zachowaj; }
    bool ZachowajRozpoznanie() const override { return ZachowajRozpoznanie_; }
    bool Drukowano() const override { return Drukowano_; }
    int ShowModal() override { return OknoWpisu::ShowModal(); }
    bool UstawTekst(const QString& kontrolka, const QString& tekst) override;
    bool UstawZaznaczenie(const QString& kontrolka, bool zaznaczona) override;
    bool UstawIndeks(const QString& kontrolka, int indeks) override;
    uslugi::MigawkaFormularza Migawka() const override;

    /// `od` plus `lata` years, the same day and month; 29 February becomes 28 February.
    static QDate DataZaLat(const QDate& od, int lata);
    /// The first unmet rule of the current kind's fields, as its message; empty when all hold.
    QString SprawdzPola() const;

    // Handlers.
    void FormActivate();
    void ButtonZapiszClick();
    void AdvComboBoxZatrChange();
    void AdvComboBoxOLCelChange();
    void AdvComboBoxBOChange();
    void RadioButtonZdClick();
    void RadioButtonZdOLClick();
    void RadioButtonBOUtracilClick();
    void AdvComboBoxOLKPDataChange();
    void AdvComboBox2Change();
    void AdvComboBoxWybierzChange();
    void AdvComboBoxWybierzOLClick();
    // Referrals and the health-state certificate.
    void SpeedButton14Click();
    void SpeedButton13Click();
    void RBZSZZDClick();
    void SpeedButton15Click(int tag);
    void MemoNazwaSzpitalDblClick(int tag);
    void SpeedButton32Click();
    void SpeedButton33Click(int tag);
    /// Writes the nine keys of the stored physiotherapy referral, in their order, into `form`.
    void ZapiszSkierowanieFizjo(mir::RaportForm& form) const override;

    int RodzajDokumentu = 0;
    bool ZachowajRozpoznanie_ = false;
    bool Drukowano_ = false;
    bool PierwszaAktywacja = false;
    /// The work posts' risk-factor file; the user-files folder's when empty.
    QString PlikCzynnikow;
    /// Today's date for the years, the loss date and the date pickers.
    std::function<QDate()> Dzisiaj = [] { return QDate::currentDate(); };

    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheetOL = nullptr;
    QWidget* TabSheetZL = nullptr;
    QWidget* TabSheetZLSE = nullptr;
    QWidget* TabSheetZLNega = nullptr;
    QWidget* TabSheetSkierowanieNaBadW = nullptr;
    QWidget* TabSheetZaswiadczenieOStanieZdrowia = nullptr;
    QWidget* TabSheetSzpital = nullptr;
    QWidget* TabSheetOrzeczenieLekarsckeiCelEpidemiologiczny = nullptr;
    QWidget* TabSheetSkierowanieFizjo = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    QScrollArea* ScrollBox2 = nullptr;
    QScrollArea* ScrollBox3 = nullptr;

    // Kind 5: employer's referral.
    QComboBox* AdvComboBoxSkierowanieTyp = nullptr;
    QPlainTextEdit* MemoSKMP = nullptr;
    QLineEdit* MemoSKDzial = nullptr;
    QLineEdit* AdvEditSKStan = nullptr;
    QPushButton* SpeedButton14 = nullptr;
    mir::KontrolkiCzynnikow Czynniki;

    // Kinds 6 and 60: health-state certificate.
    QPlainTextEdit* MemoZSZCP = nullptr;
    QPlainTextEdit* MemoZSZCW = nullptr;
    QPlainTextEdit* MemoZSZOP = nullptr;
    QGroupBox* AdvPanelWynikiBadanPomocniczych = nullptr;
    QPlainTextEdit* MemoZSZWBP = nullptr;
    QPlainTextEdit* MemoZSZOW = nullptr;
    QRadioButton* RBZSZZD = nullptr;
    QRadioButton* RBZSZNZ = nullptr;
    QLabel* Label14 = nullptr;
    QPlainTextEdit* MemoZSZNZ = nullptr;
    QToolButton* SpeedButton20 = nullptr;
    QPlainTextEdit* MemoZSZZA = nullptr;
    QLineEdit* AdvEditLiczbaZalacznikowZus = nullptr;

    // Kind 7: psychiatric-hospital referral.
    QPlainTextEdit* MemoNazwaSzpital = nullptr;
    QComboBox* AdvComboBoxZgodaBadanej = nullptr;
    QComboBox* AdvComboBoxZgodaPrzedstawiciel = nullptr;
    QComboBox* AdvComboBoxPlec = nullptr;
    QComboBox* AdvComboBoxUbezwasnowolniona = nullptr;
    QLineEdit* AdvEditOpiekun = nullptr;
    QLineEdit* AdvEditPrzedstawiciel = nullptr;
    QPlainTextEdit* MemoRozpoznanieWstepne = nullptr;
    QPlainTextEdit* MemoInformacjeUzasadniajace = nullptr;

    // Kinds 9 and 109: physiotherapy referral.
    QPlainTextEdit* MemoRozpoznanie = nullptr;
    QLineEdit* MemoRozpoznanieKod = nullptr;
    QToolButton* SpeedButton32 = nullptr;
    QComboBox* CelZabiegow = nullptr;
    QLineEdit* AdvEditRodzjaZabiegu1 = nullptr;
    QLineEdit* AdvEditRodzjaZabiegu2 = nullptr;
    QLineEdit* AdvEditRodzjaZabiegu3 = nullptr;
    QLineEdit* AdvEditOkolice1 = nullptr;
    QLineEdit* AdvEditOkolice2 = nullptr;
    QLineEdit* AdvEditOkolice3 = nullptr;

    // Patient panel.
    QFrame* Panel2 = nullptr;
    QLineEdit* AdvEditPacjentPacjentImie = nullptr;
    QLineEdit* AdvEditPacjentPacjentNazwisko = nullptr;
    QLineEdit* AdvEditPESEL = nullptr;
    QLineEdit* AdvEditPacjentPacjentDataUr = nullptr;
    QLineEdit* AdvEditAdrKod = nullptr;
    QLineEdit* AdvEditAdrMsc = nullptr;
    QLineEdit* AdvEditAdrUlica = nullptr;
    QLineEdit* AdvEditAdrUlicaNr = nullptr;
    QLineEdit* AdvEditPanstwo = nullptr;
    QComboBox* AdvComboBoxNazwaDokumentu = nullptr;
    QLineEdit* AdvEditNazwaDokumentuSeria = nullptr;
    QLineEdit* AdvEditNazwaDokumentuNumer = nullptr;

    // Kind 1: driving ruling.
    QLineEdit* AdvEditNumer = nullptr;
    QLineEdit* AdvEditRok = nullptr;
    QLineEdit* AdvEditPodstawa = nullptr;
    QComboBox* AdvComboBoxStwierdzam = nullptr;
    QRadioButton* RadioButtonAX = nullptr;
    QRadioButton* RadioButtonANB = nullptr;
    QRadioButton* RadioButtonCX = nullptr;
    QRadioButton* RadioButtonCNB = nullptr;
    QLineEdit* AdvEditOgrnaniczenia = nullptr;
    QLineEdit* AdvEditDataNext = nullptr;
    QComboBox* AdvComboBoxOLKPData = nullptr;
    QCheckBox* CheckBoxOdwolanie = nullptr;

    // Kind 2: ruling of a periodic examination.
    QLineEdit* AdvEditBONumer = nullptr;
    QLineEdit* AdvEditBORok = nullptr;
    QComboBox* AdvComboBoxBORodzjaBadania = nullptr;
    QLineEdit* AdvEditBOBadanieZDnia = nullptr;
    QComboBox* AdvComboBoxBO = nullptr;
    QPlainTextEdit* MemoBOPraca = nullptr;
    QLabel* LabelBOSt = nullptr;
    QLineEdit* AdvEditBOSt = nullptr;
    QRadioButton* RadioButtonBOZdolny = nullptr;
    QLabel* LabelBOData = nullptr;
    QLineEdit* AdvEdit2BOData = nullptr;
    QComboBox* AdvComboBox2 = nullptr;
    QRadioButton* RadioButtonBONieZdolny = nullptr;
    QRadioButton* RadioButtonBOUtracil = nullptr;
    QLabel* LabelBODataUtracenia = nullptr;
    QLineEdit* AdvEditBODataUtracenia = nullptr;
    QPlainTextEdit* MemoBOUwagi = nullptr;

    // Kind 3: sanitary-epidemiological certificate.
    QComboBox* AdvComboBoxZatr = nullptr;
    QPlainTextEdit* MemoPraca = nullptr;
    QLineEdit* AdvEditNaStanowisku = nullptr;
    QRadioButton* RadioButtonZd = nullptr;
    QRadioButton* RadioButtonNieZdl = nullptr;
    QFrame* PanelNiezdolny = nullptr;
    QRadioButton* RadioButtonNeizdolnyTrwale = nullptr;
    QRadioButton* RadioButtonNeizdolnyCzasowo = nullptr;
    QLineEdit* AdvEditDataNastepnegoBadania = nullptr;
    QComboBox* AdvComboBoxWybierz = nullptr;
    QCheckBox* CheckBoxPonowneBadanie = nullptr;

    // Kind 4: negative ruling.
    QLineEdit* AdvEditZLNegNumer = nullptr;
    QLineEdit* AdvEditZLNegRok = nullptr;
    QComboBox* AdvComboBoxAdvEditZLNegRokRodzaj = nullptr;
    QLineEdit* AdvEditZLNegSkierowanie = nullptr;
    QComboBox* AdvComboBoxZLNegPraca = nullptr;
    QPlainTextEdit* MemoZLNPraca = nullptr;
    QLineEdit* AdvEditZLNStanowisko = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QCheckBox* CheckBox3 = nullptr;
    QCheckBox* CheckBox4 = nullptr;
    QLineEdit* AdvEditOkresNiezdolnosci = nullptr;
    QPlainTextEdit* MemoZLNegUwagi = nullptr;

    // Kind 8: ruling for epidemiological purposes.
    QComboBox* AdvComboBoxOLCel = nullptr;
    QPlainTextEdit* MemoPracaOL = nullptr;
    QLineEdit* AdvEditNaStanowiskuOL = nullptr;
    QRadioButton* RadioButtonZdOL = nullptr;
    QRadioButton* RadioButtonNieZdlOL = nullptr;
    QFrame* PanelNiezdolnyOL = nullptr;
    QRadioButton* RadioButtonNeizdolnyTrwaleOL = nullptr;
    QRadioButton* RadioButtonNeizdolnyCzasowoOL = nullptr;
    QLineEdit* AdvEditDataNastepnegoBadaniaOL = nullptr;
    QComboBox* AdvComboBoxWybierzOL = nullptr;
    QCheckBox* CheckBoxPonowneBadanieOL = nullptr;

    QPushButton* ButtonZapisz = nullptr;
    QPushButton* Button1 = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override;

private:
    void UtworzPanelPacjenta();
    QWidget* UtworzZakladkeOL();
    QWidget* UtworzZakladkeZL();
    /// The tab of kind 3, or with `epidemiologiczna` of kind 8.
    QWidget* UtworzZakladkeZdolnosci(bool epidemiologiczna);
    QWidget* UtworzZakladkeZLNega();
    QWidget* UtworzZakladkeSkierowania();
    QWidget* UtworzZakladkeZaswiadczenia();
    QWidget* UtworzZakladkeSzpitala();
    QWidget* UtworzZakladkeFizjo();
    void ResetujOL();
    void ResetujZL();
    void ResetujZdolnosc(bool epidemiologiczna);
    void ResetujZLNega();
    void ResetujSkierowanie();
    void ResetujZaswiadczenie();
    void ResetujSzpital();
    void ResetujFizjo(bool zZapisanego);
    QString PlikCzynnikowStanowiska() const;
    /// A dictionary button beside `pole`; the button and a double-click on the field open the dictionary.
    QWidget* ZeSlownikiem(QWidget* pole, const char* przycisk, const char* klucz, const QString& tytul,
                          bool dwuklik = true);
    void OtworzSlownik(QWidget* pole);
    void WybierzDate(QComboBox* wybor, QLineEdit* data);
    void Widoczny(QWidget* kontrolka, bool widoczny);

    QMap<QWidget*, QLabel*> etykiety_;                       // a panel control's label, shown with it
    QMap<QObject*, QWidget*> polaSlownikow_;                 // double-click target (or viewport) → field
    QMap<QWidget*, std::pair<QString, QString>> slowniki_;   // field → dictionary key and caption
};
