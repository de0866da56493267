#pragma once
// The twin certificates of fitness for food-handling and infection-risk work: "Zaświadczenie lekarskie"
// from an examination for sanitary-epidemiological purposes, and the ruling for epidemiological purposes.
// Both are composed from the occupational-medicine dialog's snapshot (their own tab of it).
#include "reports/ZestawMedycynyPracy.h"

namespace mir::raporty {

/// The certificate for sanitary-epidemiological purposes (tab TabSheetZLSE).
void PrzygotujZaswiadczenieSanitarne(TFormCreateWydruk& forma, const DaneMedycynyPracy& dane);
/// The ruling for epidemiological purposes (tab TabSheetOrzeczenieLekarsckeiCelEpidemiologiczny).
void PrzygotujOrzeczenieEpidemiologiczne(TFormCreateWydruk& forma, const DaneMedycynyPracy& dane);

}  // namespace mir::raporty
