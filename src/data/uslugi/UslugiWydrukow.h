#pragma once
// What data and shell use of the print engine: the document form, the preview, the paper trays.
#include <QtCore/QList>
#include <QtCore/QString>
#include <memory>

/// One paper tray of a printer: the driver's bin name and bin number.
struct PodajnikDrukarki {
    QString Nazwa;
    int Numer = 0;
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
