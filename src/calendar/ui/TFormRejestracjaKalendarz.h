#pragma once
// The registration calendar "Terminarz": one station over a number of days, or a group of stations day by day,
// with the list of stations beside the planner, the view options and the clock.
#include <QtCore/QDateTime>
#include <QtCore/QSet>
#include <QtCore/QVector>
#include <QtWidgets/QDialog>

#include <functional>

#include "calendar/UkladKalendarza.h"
#include "data/db/TADOQuery.h"
#include "data/uslugi/UslugiRejestracji.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QDockWidget;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QMainWindow;
class QMenu;
class QMenuBar;
class QPushButton;
class QTimer;

namespace mir {
class Planer;
class PlanerElement;
class PytaniaIKomunikaty;
}  // namespace mir

class TFormRejestracjaKalendarz : public QDialog, public uslugi::TFormRejestracjaKalendarz {
    Q_OBJECT
public:
    explicit TFormRejestracjaKalendarz(QWidget* parent = nullptr);
    ~TFormRejestracjaKalendarz() override;

    void Ustaw(const UstawieniaFormRejestracjaKalendarz& u) override;
    int ShowModal() override;
    void UstawOtwartyZWizyt(bool otwarty) override { OtwartyZWizyt = otwarty; }
    /// The reconnect command; its part of the program is not there yet.
    void Odwiepoczeniezbazdanych1Click() override;

    // State.
    int IdStanowiska = -1;
    bool WidokGrupy = false;
    QString GrupaStanowisk;
    int LiczbaDni = 6;
    QVector<int> StanowiskaPozycji;
    QVector<int> DniPozycji;
    int MaksMiejsc = 1;
    bool WTrakcieUstawiania = true;
    bool WTrakcieUsuwania = false;
    int IdKopiowanejRezerwacji = -1;
    int CzasKopiowanejRezerwacji = 0;
    int IdWybranegoPacjenta = -1;
    bool OtwartyZWizyt = false;
    QString PlikImportuGrafiku;
    bool Zmaksymalizowane = false;

    /// The window's own cursor over the main connection.
    mir::TADOQuery ADOQueryZadania;

    /// The wall clock (a wall-clock value); tests fix it.
    std::function<QDateTime()> Teraz;
    /// Reloads the doctors' stations into ListaStanowisk; tests give their own.
    std::function<void()> PrzeladujStanowiska;
    /// Messages; null: the program's message boxes.
    mir::PytaniaIKomunikaty* Komunikaty = nullptr;
    /// Connects the data module to the database again with the login's password; tests give their own.
    std::function<void()> PolaczZBaza;

    // Controls.
    QMainWindow* Obszar = nullptr;
    QDockWidget* PanelStanowiska = nullptr;
    QListWidget* ListViewStanowiska = nullptr;
    QLabel* LabelTytul = nullptr;
    QLabel* LabelGodzina = nullptr;
    QLabel* HTMLabelTekst = nullptr;
    QDateEdit* DateTimePicker1 = nullptr;
    QComboBox* AdvComboBoxLiczbDni = nullptr;
    QCheckBox* CheckBoxStartPon = nullptr;
    QComboBox* AdvComboBoxPokazOdGodziny = nullptr;
    QComboBox* AdvComboBox1 = nullptr;
    QPushButton* ButtonOdswiez = nullptr;
    mir::Planer* Planner1 = nullptr;
    QTimer* Timer1 = nullptr;

    // Menus.
    QMenuBar* MainMenu1 = nullptr;
    QMenu *Plik1 = nullptr, *Widok1 = nullptr, *Wydruki1 = nullptr, *ImportEksport1 = nullptr,
          *Powiadomienia1 = nullptr, *Kartastaegoklienta1 = nullptr, *PopupMenu1 = nullptr;
    QAction *Ustawieniaprogramu1 = nullptr, *Odwiepoczeniezbazdanych1 = nullptr,
            *Aktualizujjednostkikierujcedlaprzyszychrezerwacji1 = nullptr,
            *Aktualizujjednostkikierujcedlawszystkichrezerwacji1 = nullptr, *ZapiszdoformatuHTML1 = nullptr,
            *Zamknij1 = nullptr;
    QAction *Edytujmirovele1 = nullptr, *GrupowaniestanowiskwgpolaTYP1 = nullptr,
            *Dlagrupywidok1dziedlawybranegostanowiskatydzie1 = nullptr, *Autmatycznaszerokokolumn1 = nullptr;
    QAction *Zestawieniewizyt1 = nullptr, *Zestawieniepacjentwtabelka1 = nullptr, *Wystawrachunek1 = nullptr,
            *Wystawrachunekfaktur1 = nullptr, *Wystawfakturwserwisieonline1 = nullptr;
    QAction *Wylijdane1 = nullptr, *Pobierzdane1 = nullptr;
    QAction *Wylijpowiadomienie1 = nullptr, *Wylijwiadomoemail1 = nullptr, *WylijwiadomoSMS1 = nullptr,
            *Pomoc1 = nullptr;
    QAction *Obsuga1 = nullptr, *Zestawieniekart1 = nullptr;
    QAction *Rezerwujtermin1 = nullptr, *Rezerwacjagrupowa1 = nullptr, *Wstawnotatk1 = nullptr,
            *Edytujrezerwacj1 = nullptr, *Kopiujpacjenta1 = nullptr, *Kopiuj1 = nullptr,
            *Wkejskopiowanrezerwacj1 = nullptr, *Bazapacjentw1 = nullptr, *Usun1 = nullptr;

    // Handlers.
    void FormActivate();
    void ListViewStanowiskaSelectItem(QListWidgetItem* wpis);
    void GrupowaniestanowiskwgpolaTYP1Click();
    void Dlagrupywidok1dziedlawybranegostanowiskatydzie1Click();
    void Edytujmirovele1Click();
    void Autmatycznaszerokokolumn1Click();
    void DateTimePicker1Change();
    void AdvComboBoxLiczbDniChange();
    void CheckBoxStartPonClick();
    void PokazOdTeraz();
    void SkalujWysokosc();
    void Planner1PlannerNext();
    void Planner1PlannerPrev();
    void Planner1PlannerSelChange(int pozycja);
    QDate Planner1PositionToDay(int pozycja) const;
    void PopupMenu1Popup();
    void Timer1Timer();
    void Planner1ItemBalloon(mir::PlanerElement* e, QString& tekst);

    // Commands (TFormRejestracjaKalendarz_Polecenia.cpp).
    void Ustawieniaprogramu1Click();
    void Zamknij1Click();
    void Zestawieniewizyt1Click();
    void Zestawieniepacjentwtabelka1Click();
    void Wystawrachunek1Click();
    void Wylijpowiadomienie1Click();
    void Wylijwiadomoemail1Click();
    void WylijwiadomoSMS1Click();
    void Pomoc1Click();
    void Obsuga1Click();
    void Zestawieniekart1Click();
    void Rezerwujtermin1Click();
    void Rezerwacjagrupowa1Click();
    void Wstawnotatk1Click();
    void EdytujRezerwacje();
    void Bazapacjentw1Click();
    void UsunRezerwacje();
    void DBPlanner1PlannerDblClick();
    void DBPlanner1PlannerKeyDown(int klawisz);
    void DBPlannerOldItemDblClick(mir::PlanerElement* e);
    void DBPlanner1ItemDelete(mir::PlanerElement* e);
    void DBPlanner1ItemMove(mir::PlanerElement* e, int poprzedniPoczatek, int poprzedniKoniec, int poprzedniaPozycja);
    void DBPlanner1ItemSize(mir::PlanerElement* e, int poprzedniPoczatek, int poprzedniKoniec);
    void Button6Click();
    void Kopiuj1Click();
    /// The one selected item, or null after telling the user to select exactly one.
    mir::PlanerElement* JedynyZaznaczonyLubKomunikat();
    void Wkejskopiowanrezerwacj1Click();
    void Kopiujpacjenta1Click();
    /// `klawisz`: the Windows key code (116 F5).
    void FormShortCut(int klawisz, bool& obsluzony);
    void Aktualizujjednostkikierujcedlaprzyszychrezerwacji1Click();
    void Aktualizujjednostkikierujcedlawszystkichrezerwacji1Click();
    void Wystawfakturwserwisieonline1Click();
    /// Whether the window may close now.
    bool FormCloseQuery();

    // Schedule exchange (TFormRejestracjaKalendarz_Wymiana.cpp).
    void Wylijdane1Click();
    void Pobierzdane1Click();
    void ImportujGrafik();

    // Operations.
    void ZaladujGrafik(bool tylkoRezerwacje);
    void Odswiez();
    int StanowiskoPozycji(int pozycja) const;
    void UstawZapytanieRezerwacji(int idStanowiska);
    void UstawTytulStanowiska(int idStanowiska);
    void DBDaySource1FieldsToItem(mir::PlanerElement& e, const mir::WierszRezerwacji& w);
    void UstawZnacznikiRezerwacji(mir::PlanerElement& e, int typRezerwacji, bool internetowa);
    /// Writes the item; false when it was not written. `zmieniona` is set when another station changed the
    /// row meanwhile in what the item changed: the item then shows what the user changed over the row as it
    /// is now.
    bool ZapiszRezerwacje(mir::PlanerElement& e, bool* zmieniona = nullptr);

    /// The reservation object of an item; null for an item that is no reservation (a shading).
    static ObiektRezerwacji* ObiektElementu(const mir::PlanerElement& e);
    /// Attaches a new, empty reservation object to the item.
    static ObiektRezerwacji& NowyObiektElementu(mir::PlanerElement& e);

    /// The planner's layout of the last full reload.
    const mir::UkladKalendarza& Uklad() const { return m_uklad; }
    /// Whether the rules of the window would show the item (the item itself stays hidden while its command is
    /// not part of the program).
    static bool WidocznaWgZasad(const QAction* a);
    /// The same for enabling.
    static bool WlaczonaWgZasad(const QAction* a);

    /// Closing goes through FormCloseQuery.
    void reject() override;

    QPushButton* Button6 = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void zbuduj();
    void zbudujMenu();
    QAction* pozycja(QMenu* menu, const char* nazwa, const QString& tekst, bool dostepna = false);
    void pokaz(QAction* a, bool widoczna);
    void wlacz(QAction* a, bool wlaczona);
    void pokazMenu(QMenu* menu, bool widoczne);
    void ustawPierwszyDzien(const QDate& d);
    void ustawListeDni(int indeks);
    void przewinDoGodziny();
    void przesun(int kierunek);
    QDateTime teraz() const;
    QDate dzis() const { return teraz().date(); }
    mir::PytaniaIKomunikaty& komunikaty();
    void polaczPolecenia();
    void polaczWymiane();
    void nowaRezerwacja(bool notatka);
    // 1 written, 0 the editor was cancelled, -1 the write failed and the planner was reloaded.
    int edytujRezerwacje(mir::PlanerElement* e);
    int edytujGrupowa(mir::PlanerElement* e);
    // 1 written; 0 changed on another station meanwhile, the item holding what the user typed over the row as
    // it is now, to edit again; -1 the write failed and the planner was reloaded.
    int zapiszPoEdycji(mir::PlanerElement& e);
    void usun(mir::PlanerElement* e);
    void zmienPolozenie(mir::PlanerElement* e, const QString& pytanie);
    void polacz();

    mir::UkladKalendarza m_uklad;
    QSet<QAction*> m_dostepne;  // items whose command the program has
};
