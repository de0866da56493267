#pragma once
// The check of a signed PDF before it is filed as signed: PoDoFo finds the signatures and their byte ranges,
// OpenSSL's CMS verifies each one over the bytes it claims to cover.
#include <QtCore/QString>

#include <functional>

namespace mir {

enum class StanPodpisuPdf {
    Podpisany,   ///< a signature whose digest matches covers the whole file
    BezPodpisu,  ///< no signature at all (or no PDF PoDoFo can read)
    Zmieniony,   ///< signed, but no signature both matches its bytes and covers the whole file
};

/// The signature state of the PDF file `plik`. A signature counts when its /ByteRange starts at 0, ends at the
/// file's end and leaves out exactly its own hexadecimal /Contents, and that CMS (detached) verifies over the
/// two ranges; the signer's certificate is not checked against any authority here.
StanPodpisuPdf SprawdzPodpisPdf(const QString& plik);

/// For tests: called with the file's path at the start of every SprawdzPodpisPdf. Empty to remove.
void UstawHakSprawdzeniaPodpisu(std::function<void(const QString& plik)> hak);

/// The words the status window and the documentation entry use for a state other than Podpisany; "" for it.
QString OpisStanuPodpisu(StanPodpisuPdf stan);

}  // namespace mir
