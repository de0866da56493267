#pragma once
// What data and shell use of the print engine: the document form, the preview, the paper trays.
#include <QtCore/QList>
#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <memory>

class QPainter;

/// One paper tray of a printer: the driver's bin name and bin number.
struct PodajnikDrukarki {
    QString Nazwa;
    int Numer = 0;
};

/// What a drawn thumbnail reports of its picture.
struct MiniaturaObrazu {
    QRect obraz;           ///< (0, 0, the picture's width, height); empty when none was read
    double skala = 0;      ///< drawn size / own size
    int przesuniecie = 0;  ///< left offset of the drawn picture within the box
};

namespace uslugi {

/// The document form (never shown).
class TFormCreateWydruk {
public:
    virtual ~TFormCreateWydruk() = default;
    /// The print job title, "Wydruk z programu " + the program name (TytulZadaniaWydruku).
    virtual void UstawTytulZadaniaWydruku(const QString& tytul) = 0;
    /// The paginator's bottom margin in whole millimetres (WysokoscStopka).
    virtual void UstawDolnyMargines(int milimetry) = 0;
    /// The signature-tablet offsets of sign fields (PrzesuniecieXPola, PrzesuniecieYPola).
    virtual void UstawPrzesunieciePola(int x, int y) = 0;
    /// The work station whose header, footer and description style the next documents take.
    virtual void UstawStanowisko(int idStanowiska) = 0;
    /// Chooses the description text style of the station set by UstawStanowisko.
    virtual void UstawStylOpisu() = 0;

    /// One PDF page per picture, in order, each on A4 turned to the picture's shape; true when written.
    /// False, and no file, for an empty list or an unreadable picture (its name appended to `nieczytelne`).
    virtual bool ZapiszObrazyJakoPDF(const QString& plik, const QStringList& obrazy, QStringList* nieczytelne = nullptr) = 0;
    /// The picture turned (1 a quarter clockwise, 2 anticlockwise, 3 half, 4 mirrored across, 5 top to
    /// bottom, other codes unchanged) and saved as JPEG to `cel`, which may be the source.
    virtual bool ObrocObrazJpeg(const QString& zrodlo, int kod, const QString& cel) = 0;
    /// The picture fitted into (0, 0, szerokosc, wysokosc); an empty name paints it white. False when the
    /// file cannot be read.
    virtual bool RysujObrazDopasowany(QPainter& p, const QString& plik, int szerokosc, int wysokosc) = 0;
    /// A thumbnail of the picture within the rectangle less the margin; 0 and an empty grey-framed box when
    /// the picture cannot be read, else 1.
    virtual int RysujMiniature(QPainter& p, const QRect& prostokat, int margines, const QString& plik, bool pelnaJakosc,
                               MiniaturaObrazu* wynik, bool ramka) = 0;

    /// Composes the letterhead with the patient's block (name, PESEL, address).
    virtual void PrzygotujListownik(const QString& nazwisko, const QString& pesel, const QString& adres) = 0;
    /// Composes the printout of a sketch picture with the patient's name and an optional description.
    virtual void PrzygotujSzkic(const QString& plik, const QString& nazwisko, const QString& opis) = 0;
    /// Saves the composed body as RTF under `plik` and opens it; a failed save is reported and nothing is
    /// opened (false).
    virtual bool ZapiszRTFIOtworz(const QString& plik) = 0;
};

/// The preview window.
class TfrmPreview {
public:
    virtual ~TfrmPreview() = default;
    virtual void UstawTytul(const QString& tytul) = 0;
};

/// The printer-tray test window; nothing is set before or read after.
class TFormPodajnikiTest {
public:
    virtual ~TFormPodajnikiTest() = default;
    virtual int ShowModal() = 0;
};

/// Printer and tray selection for one job.
class PO_Podajniki {
public:
    virtual ~PO_Podajniki() = default;
    /// Empties `lista`; false and an empty list for an empty printer name; otherwise one entry per bin in the
    /// driver's order. Reports a driver failure itself.
    virtual bool GetListaPodajnikow(const QString& drukarka, QList<PodajnikDrukarki>& lista) = 0;
};

}  // namespace uslugi

class UslugiWydrukow {
public:
    virtual ~UslugiWydrukow() = default;
    virtual uslugi::TFormCreateWydruk& FormCreateWydruk() = 0;
    virtual uslugi::TfrmPreview& frmPreview() = 0;
    virtual uslugi::TFormPodajnikiTest& FormPodajnikiTest() = 0;
    /// A new selection object, used for one query and let go.
    virtual std::unique_ptr<uslugi::PO_Podajniki> NowePodajniki() = 0;
};
