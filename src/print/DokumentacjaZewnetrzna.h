#pragma once
// Files copied into the data folder's "dokumentacja" folder and registered as the patient's external
// medical documentation (rows of `wyniki` of kind 4).
#include <QtCore/QString>

class TMirDM;

namespace mir {
class PytaniaIKomunikaty;
}

namespace mir::druk {

/// "dokument_w_" + visit id + "_" for a visit id above 0, else "dokument_p_" + patient id + "_".
QString PrefiksDokumentacji(int idWizyty, int idPacjenta);

/// The extension of `plik` with its dot, as written (".PDF"), "" when the name has none. False when the
/// extension is not 1 to 10 letters or digits: such a name cannot be carried into the folder.
bool RozszerzenieDokumentacji(const QString& plik, QString& rozszerzenie);

/// Creates, empty and for its owner only, the first file `folder`/prefix + n + extension (n from 1) that
/// does not exist yet. Each candidate is created with create-new, so two stations attaching at once never
/// get one name. The full path, or "" when no file can be created (the reason in `blad`).
QString ZarezerwujPlikDokumentacji(const QString& folder, const QString& prefiks, const QString& rozszerzenie,
                                   QString* blad = nullptr);

/// The folder "dokumentacja" of the data folder, made (0700) when missing; "" when it cannot be made or,
/// links resolved, it is not inside the data folder.
QString FolderDokumentacji(const QString& folderDanych);

/// Copies `zrodlo` into the documentation folder under the next free name of the patient or visit and
/// registers it in `wyniki` (kind 4, today's date, the stored name without folder, `nazwa` cut to 190
/// characters). The new row's id, or -1 after showing why: the source is missing, its name cannot be
/// carried, the copy fails, or the row cannot be registered (the copy is removed again then).
int DodajPlikDoDokumentacji(TMirDM& dm, const QString& folderDanych, const QString& nazwa, const QString& zrodlo,
                            int idWizyty, int idPacjenta, PytaniaIKomunikaty* komunikaty = nullptr);

}  // namespace mir::druk
