#pragma once
// The medical-events window: the visits of a recent period with their reporting status, sending one or all
// pending visits, resetting or archiving a status, the station checks before a send, and the log and waiting
// label the platform exchange writes to while it runs.
#include <QtCore/QAbstractTableModel>
#include <QtCore/QDate>
#include <QtWidgets/QDialog>

#include <functional>
#include <memory>
#include <vector>

#include "data/uslugi/UslugiEZdrowia.h"
#include "data/util/RaportWizytItem.h"
#include "ehealth/OknoZM.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTreeView;
class QWidget;
struct MirStanowisko;

namespace mir {
class PytaniaIKomunikaty;
class SesjaZM;
class TADOQuery;
}  // namespace mir

/// The list's rows: the nine shown texts and the row's node record; colours by row index and status.
class ModelListyZM : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Wiersz {
        QString Kolumny[9];
        std::unique_ptr<_NodeItem> Wezel;
    };

    using QAbstractTableModel::QAbstractTableModel;
    int rowCount(const QModelIndex& rodzic = QModelIndex()) const override;
    int columnCount(const QModelIndex& rodzic = QModelIndex()) const override;
    QVariant data(const QModelIndex& indeks, int rola) const override;
    QVariant headerData(int sekcja, Qt::Orientation orientacja, int rola) const override;
    Qt::ItemFlags flags(const QModelIndex& indeks) const override;

    /// Replaces every row (the old node records go with them).
    void Ustaw(std::vector<Wiersz> wiersze);
    const _NodeItem* Wezel(int wiersz) const;
    /// The text of a row's column; the row must exist.
    const QString& Tekst(int wiersz, int kolumna) const;
    int Wiersze() const { return static_cast<int>(m_wiersze.size()); }

private:
    std::vector<Wiersz> m_wiersze;
};

class TFormZM : public QDialog, public mir::OknoZM, public uslugi::TFormZM {
    Q_OBJECT
public:
    explicit TFormZM(QWidget* parent = nullptr);
    ~TFormZM() override;

    // Fields of the window.
    int IdStanowiska = -1;
    bool TylkoStanowisko = false;
    bool Zainicjowany = false;
    bool TrwaWysylanie = false;
    int IdPacjentaDoOtwarcia = -1;
    int IdWizytyDoOtwarcia = -1;
    bool OtworzWizyte = false;
    QLabel* EtykietaPostepu = nullptr;
    /// Either send (one or all) is running: every action that touches the list or the visits waits for it.
    bool Zajety = false;

    /// The platform exchange of the window (its station identity is filled by WczytajDaneStanowiska).
    mir::SesjaZM& Sesja() { return *m_sesja; }

    // uslugi::TFormZM
    void UstawStanowisko(bool tylkoStanowisko, int idStanowiska) override;
    void UstawKopieRobocze(bool kopie, const QString& folder) override;
    int ShowModal() override;
    int LiczbaZdarzenDoWyslania() override;
    QString WaznoscCertyfikatu(const QString& plik, const QString& haslo, const QString& etykieta, int dni,
                               bool ostrzezenie) override;
    WynikFormZM Wynik() const override;

    // mir::OknoZM
    void DodajDoLogu(const QString& rodzaj, const QString& tekst, const QString& szczegoly) override;
    void PokazPostep(bool start, bool wyczysc, const QString& tekst) override;
    bool PrzerwijWysylanie() const override { return m_przerwijWysylanie; }
    bool Wersja2() const override;
    bool RozszerzonyLog() const override;
    void Pompuj() override;

    void WczytajListe(int idWizyty);
    /// The line under an empty list: no station (or not this one) reports to P1, or nothing matches the filter.
    QString TekstPustejListy() const;
    void UstawPrzyciski();
    bool loadListaStanowisk();
    void WyczyscListe(bool aktualizacja);
    void Inicjuj();
    static QString NazwaStatusu(int status);
    static QString KonwertujNaAnsi(const QString& tekst);

    // Row accessors: -1 (false) when no row is given.
    int StatusWiersza(int wiersz) const;
    int StanowiskoWiersza(int wiersz) const;
    int WizytaWiersza(int wiersz) const;
    int PacjentWiersza(int wiersz) const;
    bool CzyDoWyslania(int wiersz) const;
    bool CzyDoResetu(int wiersz) const;
    /// The selected row, -1 when none.
    int ZaznaczonyWiersz() const;

    // Handlers.
    void FormActivate();
    void FormClose();
    void Button9Click();
    void ListViewZMSelectItem();
    /// Background and text colours of list row `wiersz` holding status text `status`.
    static void ListViewZMAdvancedCustomDrawItem(int wiersz, const QString& status, QColor& tlo, QColor& tekst);
    static bool AdvSplitter1CanResize(int nowyRozmiar);
    void ButtonEditStanClick();
    void edycjaDanychPacjenta();
    void ButtonWizytaClick();
    void ButtonSendOneClick();
    void wyslijwszystkie();
    void ButtonPrzerwijClick();
    void ButtonSendResetClick();
    void PrzeniesDoArchiwum();
    /// "Get token" of the tab "EDM": the SAML token test with station 6 ("Podmiot") or 2.
    void Button10Click();

    /// The station's reporting settings into the session, checked; false after a message.
    bool SprawdzUstawieniaStanowiska(int idStanowiska);
    /// SprawdzUstawieniaStanowiska, then the practitioner; a missing station is only logged.
    bool WczytajDaneStanowiska(int idStanowiska) override;

    /// Sends one visit: 1 reported, withdrawn or archived; -1 no access token; anything else failed.
    int WyslijZdarzenie(int idWizyty, int idPacjenta, int status);
    /// The platform refused the last visit as too old (set by WyslijZdarzenie).
    bool BladREGWER3776 = false;
    /// Replaces WyslijZdarzenie (tests).
    std::function<int(int, int, int)> WysylaniePodmienione;
    /// Messages of the window (message boxes when null).
    mir::PytaniaIKomunikaty* Komunikaty = nullptr;
    /// Today's date for the period and the count (tests); the current date when invalid.
    QDate Dzisiaj;

    // Controls.
    QWidget* PanelGorny = nullptr;
    QSplitter* AdvSplitter1 = nullptr;
    QPlainTextEdit* MemoLog = nullptr;
    QTabWidget* PageControl = nullptr;
    QWidget* TabSheetBadania = nullptr;
    QWidget* TabSheetUwagi = nullptr;
    QWidget* TabSheetEDM = nullptr;
    QComboBox* AdvComboBoxData = nullptr;
    QComboBox* AdvComboBoxStanowiska = nullptr;
    QCheckBox* CheckBoxNowe = nullptr;
    QCheckBox* CheckBoxZmienione = nullptr;
    QCheckBox* CheckBoxWyslane = nullptr;
    QCheckBox* CheckBoxUsuniete = nullptr;
    QCheckBox* CheckBoxArchiwum = nullptr;
    QCheckBox* CheckBoxRozszerzonyLog = nullptr;
    QCheckBox* AdvOfficeCheckBoxRunV1 = nullptr;
    QPushButton* Button9 = nullptr;
    QTreeView* ListViewZM = nullptr;
    ModelListyZM* ModelZM = nullptr;
    QPushButton* ButtonEditStan = nullptr;
    QPushButton* ButtonEditPacjent = nullptr;
    QPushButton* ButtonWizyta = nullptr;
    QProgressBar* AdvProgressWysylka = nullptr;
    QPushButton* ButtonPrzerwij = nullptr;
    QLabel* LabelProgrss = nullptr;
    /// Under an empty list: why it is empty.
    QLabel* LabelPustaLista = nullptr;
    QPushButton* ButtonSendAll = nullptr;
    QPushButton* ButtonSendOne = nullptr;
    QPushButton* ButtonSendReset = nullptr;
    QPushButton* ButtonArchiwum = nullptr;
    QLabel* LabelUwagi = nullptr;
    QPlainTextEdit* MemoGenTokenSAML = nullptr;
    QCheckBox* CheckBoxPodmiot = nullptr;
    QPushButton* Button10 = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void Zbuduj();
    void SzerokosciKolumn();
    QDate DataDzisiaj() const;
    void Komunikat(const QString& tekst);
    /// Runs `akcja` as the one send of the window; refused while another runs.
    bool JedenNaRaz(const std::function<void()>& akcja);
    /// An update of `sql` with the visit id bound; failures show nothing.
    static void WykonajAktualizacje(const QString& sql, int idWizyty);

    std::unique_ptr<mir::SesjaZM> m_sesja;
    /// The patient form keeps the cursor it edits: the window's own, living as long as the window.
    std::unique_ptr<mir::TADOQuery> m_pacjent;
    bool m_przerwijWysylanie = false;
    int m_licznikPostepu = 0;
    int m_doWyslania = 0;
};

/// The station's reporting settings checked as the window checks them before a send: the empty text when all
/// pass, else the first failing message with the station suffix. Fills `sesja`'s identity as it goes.
/// `plikProgramu` finds certificates moved with a portable copy.
QString SprawdzStanowiskoZM(const MirStanowisko& st, mir::SesjaZM& sesja, const QString& plikProgramu);

/// The "Uwagi" tab's text: each line with its link when the address is set.
QString TekstUwagZM(const QString& adresZmian, const QString& adresInstrukcji);
