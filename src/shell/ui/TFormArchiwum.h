#pragma once
// The backup window "Kopia danych": a backup of the data folder into a zip archive in a folder the user
// chooses, or a restore of the data folder from such an archive or an older CAB archive. The work itself
// (shell/ArchiwumKopii.h) runs on a worker thread while the window keeps painting its progress bar.
#include <QtWidgets/QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QToolButton;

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
    QPushButton* Button1;

    // Replaceable parts (tests; the program keeps the defaults) -----------------------------------
    /// The database key: the open connection's, the stored password, the password typed at the last
    /// login of this run, or the login dialog's. Returns false when the user cancelled.
    std::function<bool(const QString& plikBazy, QByteArray& klucz)> PodajKlucz;
    /// The password of a backup whose database opens with none of the known passwords (the login
    /// dialog's). Returns false when the user cancelled.
    std::function<bool(QByteArray& klucz)> PodajHasloKopii;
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

public slots:
    void FormActivate();
    void Button2Click();
    void Button3Click();
    void Button1Click();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    bool DomyslnyKlucz(const QString& plikBazy, QByteArray& klucz);
    QList<QByteArray> ZnaneKlucze() const;
    void UstawZajety(bool zajety);
    QString NazwaBazy() const;

    bool m_zajety = false;
};
