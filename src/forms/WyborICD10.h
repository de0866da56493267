#pragma once
// The ICD-10 diagnoses of the entry dialogs: the dictionary (kind 5, several entries) opened from a dialog's
// button, preset from the dialog's code field, and what the dialog's code and name fields get after OK.
// Each dialog wants the codes and names written its own way; the variants name those ways.
#include <QtCore/QString>
#include <QtCore/QStringList>

class SL_SlownikList;

namespace mir {

enum class WariantICD10 {
    Skierowanie,           ///< referral forms: codes as comma text, names joined ", "
    ZgodaKarta,            ///< short consent, information card: memo lines code + " - " + name
    LekarzKierujacy,       ///< information for the referring doctor: codes comma-delimited, quoted when needed
    MedycynaPracy7,        ///< occupational medicine kind 7: code + " " + name joined ", "
    MedycynaPracy9,        ///< occupational medicine kinds 9/109: codes joined "," without blanks, names ", "
    SiatkiPsychiatria,     ///< psychiatric grids and ambulatory-treatment diagnosis: codes comma-delimited
    MemoDiagnoza,          ///< psychiatric diagnosis memo: lines code + " " + name
    SkierowanieSzpitalne,  ///< hospital referral: codes as comma text, one name per line
};

/// What a dialog's fields get after OK. A field whose flag is off stays as it was.
struct WynikICD10 {
    bool Wybrano = false;
    bool UstawKody = false;
    QString Kody;
    bool UstawNazwy = false;
    QString Nazwy;
};

/// The codes the dictionary comes up with chosen, from the dialog's code field.
QStringList WybraneNaStartICD10(WariantICD10 wariant, const QString& poleKodow);
/// The fields after OK with `kody` chosen; names from `slownik` (a code it lacks stands for its name,
/// except where the variant leaves such a name empty). No code chosen changes nothing.
WynikICD10 WynikWyboruICD10(WariantICD10 wariant, const QStringList& kody, const SL_SlownikList& slownik);
/// Opens the dictionary through the visit-editor services, preset from the code field; true on OK, with the
/// chosen codes (perhaps none) in `kody`. False on Cancel or when there is no dictionary.
bool OtworzSlownikICD10(WariantICD10 wariant, const QString& poleKodow, QStringList* kody);
/// Opens the dictionary and gives what the fields get; nothing changes on Cancel or when there is no
/// dictionary.
WynikICD10 WybierzICD10(WariantICD10 wariant, const QString& poleKodow);

}  // namespace mir
