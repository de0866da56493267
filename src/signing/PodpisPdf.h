#pragma once
// The check of a signed PDF before it is filed as signed: the file's cross-reference counts are read by their
// structure first, PoDoFo finds the signatures and their byte ranges, OpenSSL's CMS verifies each one over the
// bytes it claims to cover.
#include <QtCore/QString>

#include <atomic>
#include <functional>
#include <optional>

namespace mir {

enum class StanPodpisuPdf {
    Podpisany,          ///< a signature whose digest matches covers the whole file
    BezPodpisu,         ///< a PDF read whole that has no signature
    Zmieniony,          ///< signed, but no signature both matches its bytes and covers the whole file
    NieMoznaSprawdzic,  ///< a file that cannot be read (counts more objects than its bytes hold, a structure
                        ///< PoDoFo does not load): whether it is signed is not known
};

/// The signature state of the PDF file `plik`. A signature counts when its dictionary is an object of the file's
/// body, its /ByteRange starts at 0, ends at the file's end and leaves out exactly that dictionary's own
/// hexadecimal /Contents (its offset and length in the file), the bytes after the CMS inside it are zero padding
/// only, and that CMS (detached) verifies over the two ranges; the signer's certificate is not checked against
/// any authority here.
StanPodpisuPdf SprawdzPodpisPdf(const QString& plik);

/// As above, on any thread; `przerwij`, set from another thread, stops the check within a moment: nothing then.
std::optional<StanPodpisuPdf> SprawdzPodpisPdf(const QString& plik, const std::atomic<bool>& przerwij);

/// For tests: called with the file's path at the start of every SprawdzPodpisPdf. Empty to remove.
void UstawHakSprawdzeniaPodpisu(std::function<void(const QString& plik)> hak);

/// The words the status window and the documentation entry use for a state other than Podpisany; "" for it.
QString OpisStanuPodpisu(StanPodpisuPdf stan);

}  // namespace mir
