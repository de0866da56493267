#pragma once
// The ten examination forms of a visit's procedures. Each is built from its table (forms/FormularzeBadan.h):
// the header with the name, price and the device list (or the tilt test's type), the sections in a
// scrolling box and the button column. Every value control carries the tag 10 and its key as its name,
// and the whole form travels as one form text: WczytajDane fills it, "Zapisz" writes it back to
// TekstFormularza. The visit window creates a form on its first use and keeps it until exit.
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>
#include <optional>

#include "data/raport/RaportFormKontrolki.h"
#include "forms/ui/OknoWpisu.h"

namespace mir::badania {
struct OpisFormularza;
struct Pole;
}  // namespace mir::badania

class QComboBox;
class TFormPodajDane;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

class TFormBadanie : public OknoWpisu, public mir::KolejnoscKontrolek {
    Q_OBJECT
public:
    /// The form of kind 2 to 11.
    explicit TFormBadanie(int rodzaj, QWidget* parent = nullptr);

    /// Prepares the form before it is shown: the name, the price in złoty and the stored form text.
    virtual void WczytajDane(const QString& nazwa, int cena, const QString& tekst);
    /// "Wyczyść": every edit and memo emptied, every list at its first item; name and price stay.
    virtual void WyczyscFormularz();
    /// "Zapisz": the controls become TekstFormularza, the header the name and price, and the form closes
    /// with OK.
    virtual void ButtonZapiszClick();
    void ScrollBox1MouseWheelDown();
    void ScrollBox1MouseWheelUp();

    /// The value controls in the order their keys are stored.
    QList<QWidget*> KontrolkiFormularza() const override { return m_kontrolki; }
    const mir::badania::OpisFormularza& Opis() const { return *m_opis; }

    /// The settings' device list, one device a line. Unset: the settings window's.
    std::function<QString()> ZrodloAparatow;

    QString TekstFormularza;
    QString NazwaBadania;
    int CenaBadania = 0;
    /// The visit whose procedure is shown; the calculator keeps its inputs within it.
    int IdWizyty = -1;

    QLineEdit* AdvEditNazwa = nullptr;
    QLineEdit* AdvEditCena = nullptr;
    QComboBox* Specjalnosc = nullptr;  ///< null in the forms without a device list
    QScrollArea* ScrollBox1 = nullptr;
    QPushButton* ButtonZapisz = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button1 = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    /// The control of a key below this form; null when there is none.
    QWidget* Kontrolka(const QString& klucz) const;
    QLineEdit* Edycja(const QString& klucz) const;
    /// The number in an edit (decimal comma); nothing when it is empty or not a number.
    std::optional<double> Liczba(const QString& klucz) const;
    void Pokaz(const QString& tekst);
    /// Runs the calculator in mode `tryb` after `przekaz` hands it a value, and writes a confirmed,
    /// non-empty result into the edit `klucz`; true when it wrote.
    bool ZKalkulatora(const QString& tryb, const QString& klucz, const std::function<void(TFormPodajDane&)>& przekaz);
    /// Entering `klucz` by Tab or by a click calls `obsluga`.
    void PrzyWejsciu(const QString& klucz, std::function<void()> obsluga);

private:
    QWidget* UtworzKontrolke(const mir::badania::Pole& p, QWidget* rodzic);
    void DodajPole(QGridLayout* siatka, int& wiersz, const mir::badania::Pole& p, QWidget* rodzic);
    QWidget* ZbudujSekcje(int indeks, QWidget* rodzic);
    void WstawZeSlownika(QWidget* kontrolka);

    const mir::badania::OpisFormularza* m_opis = nullptr;
    QList<QWidget*> m_kontrolki;
    QHash<QObject*, QWidget*> m_slownik;  // what a double-click lands on -> the control it fills
    QWidget* m_poprzednia = nullptr;      // the control a free text continues the row of
    QHash<QWidget*, int> m_wiersz;        // the grid row of each labelled control
    QHash<QObject*, std::function<void()>> m_wejscia;  // handlers of entering a derived field
};

class TFormBadanieEchokardiograficzne : public TFormBadanie {
    Q_OBJECT
public:
    explicit TFormBadanieEchokardiograficzne(QWidget* parent = nullptr);
    void WczytajDane(const QString& nazwa, int cena, const QString& tekst) override;
    /// Refuses the EF method "-" before anything is stored.
    void ButtonZapiszClick() override;
    /// The E value of the last E/A calculation; 0 when there is none.
    double WartoscE = 0;

    // The derived values, on entering their fields.
    void WSFSEnter();
    void LKEMAMEnter();
    void LKEEnter();
    void LKCOEnter();
    void LKLVEnter();
    void LKLV_ASEEnter();
    void LKEAEnter();
    void ZAAVAEnter();
    void ZMFFZEnter();
    void ZAFFZEnter();
    void ZT_FFZEnter();
    void ZMEROAEnter();
    void ZAEROAEnter();
    void ZT_EROAEnter();

private:
    void EROA(const QString& klucz, const QString& qreg, const QString& zastawka);
};

class TFormBadanieUSGTetnicDoglowowych : public TFormBadanie {
    Q_OBJECT
public:
    explicit TFormBadanieUSGTetnicDoglowowych(QWidget* parent = nullptr);
};

class TFormBadanieUSGTetnicKonczynDolnych : public TFormBadanie {
    Q_OBJECT
public:
    explicit TFormBadanieUSGTetnicKonczynDolnych(QWidget* parent = nullptr);
};

class TFormBadanieUSGZylKonczynDolnych : public TFormBadanie {
    Q_OBJECT
public:
    explicit TFormBadanieUSGZylKonczynDolnych(QWidget* parent = nullptr);
};

class TFormBadanieUSGTetnicNerkowych : public TFormBadanie {
    Q_OBJECT
public:
    explicit TFormBadanieUSGTetnicNerkowych(QWidget* parent = nullptr);
    void WczytajDane(const QString& nazwa, int cena, const QString& tekst) override;
    void WyczyscFormularz() override;
    /// Set while the form fills or clears its controls: the derived values are not recomputed then.
    bool Wczytywanie = false;

    void TN_NP_WPSVChange();
    void TN_NL_WPSVChange();
    void TN_A_PSVChange();
    void TN_NL_WRIChange();
    void TN_NP_WRIEnter();
    void TN_NL_WRIEnter();
    void TN_NP_WPIEnter();
    void TN_NL_WPIEnter();
    void TN_NP_WACCEnter();
    void TN_NL_WACCEnter();

private:
    void RAR(const QString& psv, const QString& rar);
    void ZNerki(const QString& tryb, const QString& wymagane, const QString& pole, const QString& nazwaWymaganego,
                const QString& nazwaPola, const QString& nerka, bool at);
};

class TFormBadanieEchoTestObciazeniowy : public TFormBadanie {
    Q_OBJECT
public:
    explicit TFormBadanieEchoTestObciazeniowy(QWidget* parent = nullptr);
};

class TFormBadanieTestPionizacyjny : public TFormBadanie {
    Q_OBJECT
public:
    explicit TFormBadanieTestPionizacyjny(QWidget* parent = nullptr);
};

class TFormBadanieEchokardiograficzneTEE : public TFormBadanie {
    Q_OBJECT
public:
    explicit TFormBadanieEchokardiograficzneTEE(QWidget* parent = nullptr);
};

class TFormBadaniePodmiotowe : public TFormBadanie {
    Q_OBJECT
public:
    explicit TFormBadaniePodmiotowe(QWidget* parent = nullptr);
};

class TFormBadaniePrzedmiotowe : public TFormBadanie {
    Q_OBJECT
public:
    explicit TFormBadaniePrzedmiotowe(QWidget* parent = nullptr);
};

/// The program's form of kind 2 to 11 (Okna registry), created on first use; null for another kind.
TFormBadanie* FormularzBadania(int rodzaj);
