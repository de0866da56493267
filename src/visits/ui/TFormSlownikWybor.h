#pragma once
// "Wybór ze słownika": the one dictionary dialog of the program. Callers prepare it (UstawSlownik, or
// WstawZeSlownika for a form dictionary), show it modally and read the result fields after OK. Its state
// (mir::SlownikWybor) survives between uses; the controls show that state.
//
//   auto& s = Okno<TFormSlownikWybor>();
//   s.UstawSlownik("Zalecenia", 3, true, QString(), 0, false);
//   if (s.ShowModal() == TFormSlownikWybor::mrOk) use(s.Wybrane);
#include "data/uslugi/UslugiWizyt.h"
#include "visits/SlownikWybor.h"

#include <QtWidgets/QDialog>

#include <functional>

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QTableView;
class QTextEdit;
class QHBoxLayout;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTimer;
class QTreeView;
class QWidget;

namespace mir {
class PytaniaIKomunikaty;
}

class ModelSlownika;
class ModelKodowICD9;
struct ICD9Item;

class TFormSlownikWybor : public QDialog, public uslugi::TFormSlownikWybor, public mir::SlownikWybor {
    Q_OBJECT
public:
    static constexpr int mrOk = 1;
    static constexpr int mrCancel = 2;

    explicit TFormSlownikWybor(QWidget* parent = nullptr);
    ~TFormSlownikWybor() override;

    // ---- uslugi::TFormSlownikWybor
    void UstawIdStanowiska(int idStanowiska) override { IdStanowiska = idStanowiska; }
    int IdStanowiskaSlownika() const override { return IdStanowiska; }
    void UstawEdycjaDozwolona(bool dozwolona) override { EdycjaDozwolona = dozwolona; }
    /// For maintenance (the station editor, the configuration): "Wybierz" hidden.
    void UstawSlownik(const QString& tytul, int rodzaj, const QString& klucz, bool wieleWyborow) override;
    void UstawSlownik(const QString& tytul, int rodzaj, bool wybor, const QString& grupa, int zachowaj,
                      bool jeden) override;
    int ShowModal() override;
    bool WczytajICD10(bool zPliku) override;
    void WypelnijListe(QStringList& lista, const QString& klucz) override;
    void WstawZeSlownika(const QString& klucz, const QString& tytul, QWidget* kontrolka, bool jeden) override;
    void UstawWybrane(const QStringList& wybrane) override { Wybrane = wybrane; }
    void UstawTrybGrup(bool grupy) override { TrybGrup = grupy; }
    void UstawTrybDodawaniaICD9(bool dodawanie) override { TrybDodawaniaICD9 = dodawanie; }
    uslugi::WynikSlownika Wynik() const override { return mir::SlownikWybor::Wynik(); }
    void ZwinPanelHistorii() override;
    void PokazHistorieWizyt(const QList<uslugi::LiniaHistorii>& linie) override;
    /// The visit-history panel beside the list: 10 pixels wide while collapsed.
    QWidget* PanelHistoria = nullptr;
    QTextEdit* RichEdit1 = nullptr;

    /// Inserts a text at the caret of a QPlainTextEdit or QTextEdit by the line-break rule.
    static void WstawDoMemo(const QString& tekst, QWidget* memo);
    /// Where the "missing ICD-10 file" message goes (null: a message box).
    void UstawKomunikaty(mir::PytaniaIKomunikaty* k) { m_komunikaty = k; }
    /// Writes a confirmed choice into a control by its vclClass (the part of WstawZeSlownika after OK).
    void ZapiszDoKontrolki(QWidget* kontrolka);

    // ---- handlers
    void FormActivate();
    void FormClose();
    void ListBoxGrupyClick(bool odUzytkownika);
    void ListViewWizytyClick(int wiersz, bool ctrl);
    void ListViewWizytyKeyDown(QKeyEvent* e);
    void Wybierz();
    void Button2Click();
    void ZmianaDanych();
    void Timer1Timer();
    void SpeedButtonUsunZaznaczeniaClick();
    void CheckBoxSelectWithCtrlClick();
    bool FormShortCut(QKeyEvent* e);

    // ---- the ICD-9 tab (TFormSlownikWybor_ICD9.cpp)
    /// The listing of the tab; `nadawca` ButtonUsun empties the filter first.
    void PokazZawartoscSlownika(QObject* nadawca = nullptr);
    bool AdvEditNazwaKeyDown(QKeyEvent* e);
    void PageControl1Change();
    /// Row texts on demand: column 0 the code, 1 the name.
    QString ListViewKodyData(int wiersz, int kolumna) const;
    /// 0 (the check mark) when the row's code is chosen, else -1.
    int ListViewKodyGetImageIndex(int wiersz) const;
    void ListViewKodyClick();
    bool ListViewKodyKeyDown(QKeyEvent* e);
    void ListViewKodyDblClick();
    void SpeedButtonUsunZaznaczoneClick();
    void ICD9Wybierz();
    void DodajDoSlownika();
    int IloscWidocznychICD9() const;
    ICD9Item PozycjaWidocznaICD9(int i) const;
    static QString KodINazwaICD9(const ICD9Item& it);

    // ---- favourites
    /// Reads (`zapis` false) or writes the favourites file of the current kind.
    void WczytajZapiszUlubione(bool zapis);
    void SpeedButtonUlubioneMenuClick();
    void SpeedButtonUlubioneICD9MenuClick();
    void Usuulubione1Click(QAction* pozycja);
    void MenuItemDeleteAllUlubioneICD9Click(QAction* pozycja);
    /// The text colour of a row with this caption: green for a favourite.
    QColor ListViewWizytyCustomDrawItem(const QString& podpis) const;

    // ---- maintenance commands
    /// `zNadawca` false: run by DodajDoSlownika with the chosen ICD-9 names.
    void NowaPozycja(bool zNadawca = true);
    void Edycja();
    void BitBtnUsunClick();
    void BitBtnEksportClick();
    void ButtonCzynnikiZagrozeniaClick();
    /// A copy of the entry with that id from the kind's cache; id -1 when it is not there.
    static SL_Item PozycjaWgId(int rodzaj, int id);
    static SL_Item ZnajdzWgId(const SL_SlownikList& lista, int id);
    /// Chooses the export file instead of the save dialog (tests); empty answer: cancelled.
    std::function<QString()> WyborPlikuEksportu;

    /// The check mark of chosen rows (image 0 of both lists).
    static QIcon IkonaWyboru();

    /// How many searches the timer has run (window tests count the debounce with it).
    int LiczbaWyszukan = 0;

    // ---- controls
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheetSlownik = nullptr;
    QWidget* TabSheetICD9 = nullptr;
    QListWidget* ListBoxGrupy = nullptr;
    QTreeView* ListViewWizyty = nullptr;
    /// Over an empty ICD list: why it is empty and how to fill it.
    QLabel* LabelPustaLista = nullptr;
    QLineEdit* AdvEditSzukaj = nullptr;
    QPushButton* Button2 = nullptr;
    QCheckBox* CheckBoxOpcjaSzukania = nullptr;
    QCheckBox* CheckBoxUlubione = nullptr;
    QWidget* PanelButtony = nullptr;
    QWidget* PanelDol = nullptr;  ///< the dictionary tab's bottom row (the ICD-9 tab has its own)
    QPushButton* SpeedButtonUsunZaznaczenia = nullptr;
    QPushButton* BitBtnDodaj = nullptr;
    QPushButton* BitBtnEdytuj = nullptr;
    QPushButton* BitBtnUsun = nullptr;
    QPushButton* BitBtnEksport = nullptr;
    QPushButton* ButtonCzynnikiZagrozenia = nullptr;
    QCheckBox* CheckBoxSelectWithCtrl = nullptr;
    QPushButton* SpeedButtonUlubione = nullptr;
    QPushButton* ButtonWybierz = nullptr;
    QPushButton* Button1 = nullptr;
    QTimer* Timer1 = nullptr;
    QMenu* PopupMenuUlubione = nullptr;
    QMenu* PopupMenuUlubioneICD9 = nullptr;

    QLineEdit* AdvEditNazwa = nullptr;
    QPushButton* Button6 = nullptr;
    QPushButton* ButtonUsun = nullptr;
    QCheckBox* CheckBoxIcd9 = nullptr;
    QTableView* ListViewKody = nullptr;
    QLabel* LabelPustaListaICD9 = nullptr;
    QPushButton* SpeedButtonUsunZaznaczone = nullptr;
    QPushButton* SpeedButtonUlubioneICD9Menu = nullptr;
    QPushButton* ButtonWybierzSlownik2 = nullptr;
    QPushButton* Button3 = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void done(int r) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void UtworzPanelHistorii(QHBoxLayout* zakladka);
    void PokazStan();       // the controls from the state, after a preparation or a listing
    void PokazWiersze();    // the entry list from the state
    void Kolumny();
    int WierszListy() const;
    void ZbudujZakladkeICD9();
    void PodlaczPolecenia();
    void Odswiez(const QString& grupa, int zachowaj);
    void PrzemalujListy();
    int WierszKodow() const;
    /// A refused write is shown, the refresh shows the rest. `pokazany`: the entry as the edit dialog showed it.
    void ZapiszPozycje(const SL_Item& wpis, const SL_Item* pokazany = nullptr);
    bool EdytujWOknie(SL_Item& wpis);          // the item editor; false when closed without saving
    ModelKodowICD9* m_modelICD9 = nullptr;
    ModelSlownika* m_model = nullptr;
    mir::PytaniaIKomunikaty* m_komunikaty = nullptr;
    bool m_pokazywanie = false;  // the controls are being filled from the state
};
