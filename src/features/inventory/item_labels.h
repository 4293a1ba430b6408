#pragma once
#include "data/models/inventory_filter.h"

class QWidget;

namespace tallimor {

class ProviderContainer;

// Labels for the items a filter shows (all of them, not only the rows loaded): read on the
// database thread, then a dialog to leave some out and choose the sheet, then the PDF, made
// on a pool thread with its progress in the dialog, in the document sheet. No items: a
// snack-bar message and no dialog. Nothing happens once `from` is gone.
void printItemLabels(QWidget* from, ProviderContainer& container, const InventoryFilter& filter);

} // namespace tallimor
