#pragma once
// The backup window "Kopia danych": a backup of the data folder into a zip archive in a folder the user
// chooses, or a restore of the data folder from such an archive or an older CAB archive. The work itself
// (shell/ArchiwumKopii.h) runs on a worker thread while the window keeps painting its progress bar.
#include <QtWidgets/QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace mir {
struct OpisOdtworzenia;
}

class TFormArchiwum : public QDialog {
    Q_OBJECT
public:
    explicit TFormArchiwum(QWidget* parent = nullptr);
    ~TFormArchiwum() override;

    /// The start window's entry: `tryb` 1 backup, 2 restore, of FolderDanych; shows the window modally.
    static void Pokaz(int tryb);

    /// 1 create a backup, 2 restore.
    int Tryb = 1;
    /// The data folder to back up or to restore into; set before showing.
    QString FolderZrodlowy;

    QTabWidget* PageControl1;
    QWidget* TabSheetTworz;
    QLabel* LabelFolderBackup;
    QLineEdit* FolderBackup;
    QToolButton* FolderBackupPrzycisk;
    QPushButton* Button2;
    QProgressBar* ProgressBar1;
    QWidget* TabSheetPrzywroc;
    QLabel* LabelPlikKopii;
    QLineEdit* PlikKopii;
    QToolButton* PlikKopiiPrzycisk;
    QLabel* LabelFolderZKopii;
    QLineEdit* AdvEditFolderZKopii;
    QPushButton* Button3;
    QProgressBar* ProgressBar2;
    /// The safety folders earlier restores left beside the data folder, newest first (the item's
    /// Qt::UserRole holds the folder), and the button that removes the one chosen.
    QLabel* LabelKopieBezpieczenstwa;
    QListWidget* ListaKopiiBezpieczenstwa;
    QPushButton* ButtonUsunKopieBezpieczenstwa;
    QPushButton* Button1;

    // Replaceable parts (tests; the program keeps the defaults) -----------------------------------
    /// The database key: the open connection's, the stored password, the password typed at the last
    /// login of this run, or the login dialog's. Returns false when the user cancelled.
    std::function<bool(const QString& plikBazy, QByteArray& klucz)> PodajKlucz;
    /// The password of a backup whose database opens with none of the known passwords, asked with
    /// `pytanie` (a password dialog of its own). Returns false when the user cancelled.
    std::function<bool(const QString& pytanie, QByteArray& klucz)> PodajHasloKopii;
    /// The folder dialog of FolderBackup; "" when cancelled.
    std::function<QString(const QString& start)> WybierzFolder;
    /// The open dialog of PlikKopii; "" when cancelled.
    std::function<QString(const QString& start)> WybierzPlik;
    /// Test seam handed to the restore (see OpcjeOdtwarzania::PrzedZamiana).
    std::function<bool(int n, const QString& sciezka)> PrzedZamiana;

    /// The last backup file written (for the caller's information).
    QString OstatniaKopia;
    /// The last failure's reason ("" after success).
    QString OstatniBlad;

    /// The question for a backup's own password: `znaneHasla` when the passwords known to the program
    /// were tried on it and failed.
    static QString TekstPytaniaOHasloKopii(bool znaneHasla);

public slots:
    void FormActivate();
    void Button2Click();
    void Button3Click();
    void Button1Click();
    /// Fills ListaKopiiBezpieczenstwa from the folder beside FolderZrodlowy.
    void PokazKopieBezpieczenstwa();
    /// Removes the safety folder chosen in the list, after a question.
    void UsunKopieBezpieczenstwaClick();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    bool DomyslnyKlucz(const QString& plikBazy, QByteArray& klucz);
    QList<QByteArray> ZnaneKlucze() const;
    bool ZapytajOHasloKopii(bool znaneHasla, QByteArray& klucz);
    /// After a restore whose database opens with `klucz` (`przed`: the password of the database it
    /// replaced, "" when unknown): the remembered password and this run's login follow it; `opis` gets what
    /// the message says about it, `uwagi` a keyring failure.
    void UzgodnijHaslo(const QByteArray& przed, const QByteArray& klucz, bool zapytane, bool znaneHasla,
                       mir::OpisOdtworzenia& opis, QStringList& uwagi);
    void UstawZajety(bool zajety);
    QString NazwaBazy() const;

    bool m_zajety = false;
};
