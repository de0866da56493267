#pragma once
// "SignOnTab": follows one document to the signature tablet and back. Created once and reused; the
// authorisation and free document windows prepare it and show it modally, and while a request waits it can
// be hidden and brought back with Ctrl+F5 from the office window.
#include "signing/StanSignOnTab.h"

#include <QtWidgets/QDialog>

class QLabel;
class QMenu;
class QPushButton;

class TFormSignOnTab : public QDialog {
    Q_OBJECT
public:
    TFormSignOnTab(TFormSignTab& klient, mir::PytaniaIKomunikaty* komunikaty = nullptr, QWidget* parent = nullptr);

    StanSignOnTab& Stan() { return stan_; }

    void Przygotuj(const QString& plikPdf, const QString& nazwa, const QString& plikDoWyslania, const QRect& ramka,
                   int stronaRamki, const QVector<SignField>& pola);
    bool JestAktywneZadanie() const { return stan_.JestAktywneZadanie(); }
    bool WyslijDokument();
    void PokazUrzadzenie();
    void OdswiezUkrywanie();
    int ShowModal() { return exec(); }

    void FormActivate();
    void ButtonZmienClick();
    void ButtonSprawdzStatusClick();
    void ButtonAnulujDokumnetClick();
    void ButtonUsunDokumentClick();
    void ButtonPokazClick(bool zapis);
    void ButtonZamknijClick();
    void ButtonHideWindowClick();
    void ZmienUrzadzenie(int pozycja);

    QLabel* LabelUrzadzenie;
    QPushButton* ButtonZmien;
    QLabel* LabelStatus;
    QPushButton* ButtonSprawdzStatus;
    QPushButton* ButtonAnulujDokumnet;
    QPushButton* ButtonPokaz;
    QPushButton* ButtonPobierz;
    QPushButton* ButtonZamknij;
    QPushButton* ButtonHideWindow;
    QLabel* HTMLabelHideWindowInfo;
    QPushButton* ButtonUsunDokument;
    QMenu* PopupMenu1;

    /// The close guard runs on every way out (buttons, Esc, the title bar).
    void done(int wynik) override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Odswiez();

    StanSignOnTab stan_;
};
