#pragma once
// The start window, the application's main window: folders, settings and the database in use, the module
// buttons, the Plik and Pomoc menus, database creation and change, the database password change, the
// module launch and the closing question.
#include "shell/Baza.h"
#include "data/net/UstawieniaSieci.h"
#include "shell/Foldery.h"

#include <QtWidgets/QMainWindow>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;

namespace mir {
class SprawdzanieWTle;
struct PlikPomocniczy;
}

class TFormStarter : public QMainWindow {
    Q_OBJECT
public:
    /// The whole start sequence: names and version, locale and formats, folders and files (from `we`),
    /// the settings, the database status. A portable copy under a wrong program name shows its message,
    /// sets ZakonczProgram and stops there.
    explicit TFormStarter(const mir::WejscieFolderow& we = mir::WejscieSystemowe(), QWidget* parent = nullptr);
    ~TFormStarter() override;

    // State -----------------------------------------------------------------------------------------
    /// The documents folder with a trailing '/', handed to the office window.
    QString FolderDokumentow;
    /// The first folder of the create and choose dialogs (set only when the settings name no data folder).
    QString FolderStartowyBazy;
    /// Set after the portable settings file was copied or removed: the close writes no settings.
    bool PominZapisUstawien = false;
    /// The plain template of a new database (FolderAplikacji + "/baza/dbtemp").
    QString SzablonBazy;
    /// The program must end without showing this window (portable copy under a wrong name).
    bool ZakonczProgram = false;

    // Replaceable parts (tests; the program keeps the defaults) -----------------------------------
    /// FolderDialog1 "Wskaż folder na dane": the chosen folder, "" when cancelled.
    std::function<QString(const QString& folderStartowy)> WybierzFolder;
    /// OpenDialog1 "Wskaż plik z bazą danych": the chosen file, "" when cancelled.
    std::function<QString(const QString& folderStartowy)> WybierzPlikBazy;
    /// The download of one data file from `adres` with its question: 1 downloaded and in place, 0 otherwise.
    std::function<int(const QString& adres, const mir::PlikPomocniczy& plik)> PobierzPlik;
    /// The helper file chosen from disk when it cannot be downloaded: its path, "" when cancelled. Empty: the
    /// choice is not offered.
    std::function<QString(const mir::PlikPomocniczy& plik)> WybierzPlikPomocniczy;
    /// Opens a web page (https only).
    std::function<void(const QString& adres)> OtworzStrone;

    // Windows of other parts of the shell, wired by main once they exist ---------------------------
    /// The backup window: 1 create a backup of FolderDanych, 2 restore into it.
    std::function<void(int tryb)> PokazArchiwum;
    /// The version check; `zMenu` false for the automatic check when the window becomes active.
    std::function<void(bool zMenu)> SprawdzAktualizacje;
    /// The page of version changes.
    std::function<void()> PokazZmiany;
    /// Wires the two hooks above to the update service (the program does this; tests that mean to reach a
    /// local server pass its network settings). The check runs off the user-interface thread; once the
    /// settings file was moved or removed (PominZapisUstawien) it no longer writes that file.
    void WlaczSprawdzanieAktualizacji(const mir::UstawieniaSieci& siec = {});

    // Controls --------------------------------------------------------------------------------------
    QLabel* Image1;
    QLabel* HTMLabel1;
    QLabel* HTMLabel2;
    QLabel* HTMLabelBezAkt;
    QLabel* HTMLabelDokAkt;
    QLabel* HTMLabel3;
    QPushButton* Button3;  // "Mirovel"
    QPushButton* Button2;  // "Rejestracja"
    QPushButton* Button4;  // "Konfiguracja"
    QPushButton* Button9;  // "Zdarzenia Medyczne"
    QPushButton* Button1;  // "Zakończ"
    QPushButton* Button5;  // hidden
    QProgressBar* ProgressBar1;

    QMenu* Plik1;
    QAction* Twrzkopi1;
    QAction* Przywrdanezkopii1;
    QAction* Utwrzbazdanych1;
    QAction* Zmiebazdanych1;
    QAction* Ustawhaso1;
    QAction* Ustawieniaprogramu1;
    QAction* Aktualizacjabazydanych1;
    QAction* asdas1;
    QAction* Zamknij1;
    QMenu* Pomoc1;
    QAction* Instrukcjaobsugi1;
    QAction* Sprawdczyjestnowawersjaprogramu1;
    QAction* Zmiany1;
    QAction* WersjadlaIrlandi1;
    QAction* Testpodajnikw1;

    // Operations ------------------------------------------------------------------------------------
    /// The database status text of HTMLabel1.
    void PokazBaze();
    void UstawWersjeIrlandzka();
    /// (Re)connects the main connection with the login dialog's password and opens the four queries.
    /// Throws DbError on failure (the connection is then closed).
    void PolaczZBaza();
    /// Creates a database in a folder the user chooses; true on success.
    bool UtworzBaze();
    /// The closing sequence; true when the program is to end.
    bool FormClose();
    /// The module launch for one of the four module buttons.
    void UruchomModul(QPushButton* przycisk);

    /// The password a database created in this run got (named in the message after creation).
    QString HasloNowejBazy() const { return m_hasloNowejBazy; }

public slots:
    /// Handler of Button3, Button4 and Button9 (the sender is the button).
    void UruchomProgram();
    void Button2Click();
    void UstawieniaProgramu();
    void Utwrzbazdanych1Click();
    void Zmiebazdanych1Click();
    void Aktualizacjabazydanych1Click();
    void Plik1Click();
    void Ustawhaso1Click();
    void asdas1Click();
    void Twrzkopi1Click();
    void Przywrdanezkopii1Click();
    void Instrukcjaobsugi1Click();
    void Sprawdczyjestnowawersjaprogramu1Click();
    void Zmiany1Click();
    void WersjadlaIrlandi1Click();
    void Testpodajnikw1Click();
    void FormActivate();

protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    /// The print job title, the preview's caption and the footer margin of the print services.
    void UstawWydruki();
    void UtworzKontrolki();
    void UtworzMenu();
    void Start(const mir::WejscieFolderow& we);
    void PobierzPlikiPomocnicze();
    void UruchomBiuro(class TFormWyborStanowiska& wybor);
    void UruchomRejestracje(class TFormWyborStanowiska& wybor, bool bezLogowania);
    void UruchomZHaslemKonfiguracji(class TFormWyborStanowiska& wybor, bool zdarzeniaMedyczne);
    bool UstawPierwszeHasloKonfiguracji();
    void UstawNapisZdarzen();
    /// A portable copy without a database: one made from the template, encrypted, with the message.
    void UtworzBazePrzenosna();
    /// A plain database of the program: asks whether to encrypt it now and with what password; true (and the
    /// password in `haslo`) when it was encrypted.
    bool ZaproponujSzyfrowanie(QString& haslo);
    /// The password change of PlikBazy off the user-interface thread, behind a progress window that keeps
    /// the program answering.
    mir::WynikZmianyHasla ZmienHasloZPostepem(const QString& stare, const QString& nowe, QString* blad);
    /// After the database password changed to `haslo`: this run's login and the remembered password follow it.
    void PrzyjmijNoweHaslo(const QString& haslo);
    void OtworzLink(const QString& adres);

    QString m_hasloNowejBazy;
    bool m_uruchamianie = false;
    /// Goes before the window's controls: an answer still to come is dropped with it.
    std::unique_ptr<mir::SprawdzanieWTle> m_sprawdzanie;
};

/// The start window of the running program (null before it is built and after it is gone).
extern TFormStarter* FormStarter;

/// Connects the data module to the database again with the login's password (the start window's
/// PolaczZBaza); nothing before the start window exists.
void PolaczZBazaProgramu();
