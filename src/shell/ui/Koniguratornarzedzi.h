#pragma once
// The tools configurator "Konfigurator narzędzi": an ordered list of named entries, each a file or an
// online document. The list is read from the per-user settings (shell/Narzedzia.h) when the window is
// built and written back when it is destroyed at program end; no command of the program shows it, so
// each run carries the stored list over.
#include <QtWidgets/QDialog>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QSettings;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

class TFormKonfiguratorNarzedzi : public QDialog {
    Q_OBJECT
public:
    /// `ustawienia` gives the store of the list (the per-user settings when empty).
    explicit TFormKonfiguratorNarzedzi(std::function<std::unique_ptr<QSettings>()> ustawienia = {},
                                       QWidget* parent = nullptr);
    /// Writes the list (FormDestroy).
    ~TFormKonfiguratorNarzedzi() override;

    QLabel* Label1;  // "Narzędzia"
    /// One item per entry: column 0 the name ("Nazwa"), column 1 (hidden) the path.
    QTreeWidget* ListViewTools;
    QPushButton* BitBtnDodaj;
    QPushButton* BitBtnEdytuj;
    QPushButton* BitBtnUsun;
    QToolButton* SpeedButtonGora;
    QToolButton* SpeedButtonDol;
    QPushButton* BitBtn4;

    // Replaceable parts (tests; the program keeps the defaults) -----------------------------------
    /// The delete question; true for yes (TFormPytanie::Zapytaj).
    std::function<bool(const QString& pytanie)> Zapytaj;
    /// Edits an entry with TFormEdycjaNarzedzia; true when it was saved, the texts then changed.
    std::function<bool(QString& nazwa, QString& sciezka)> EdytujWpis;

public slots:
    void FormDestroy();
    void BitBtnDodajClick();
    void BitBtnEdytujClick();
    void BitBtnUsunClick();
    void BitBtn4Click();
    void SpeedButtonGoraClick();
    void SpeedButtonDolClick();
    void ListViewToolsSelectItem();

private:
    void Wczytaj();
    QTreeWidgetItem* Wybrany() const;
    QTreeWidgetItem* NowyElement(const QString& nazwa, const QString& sciezka) const;
    bool Edytuj(QString& nazwa, QString& sciezka);
    void Przesun(int oIle);

    std::function<std::unique_ptr<QSettings>()> m_ustawienia;
    bool m_zapisano = false;
};
