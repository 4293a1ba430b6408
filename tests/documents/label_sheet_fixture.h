#pragma once
// The program's label sheets by id, for the tests of sheets on PDF and on paper.
#include "documents/label_sheet_layout.h"

#include <gtest/gtest.h>

namespace tallimor::test {

inline LabelSheetLayout layoutOf(const QString& id)
{
    for (const LabelSheetLayout& layout : labelSheetLayouts()) {
        if (layout.id == id)
            return layout;
    }
    ADD_FAILURE() << "no layout " << id.toStdString();
    return {};
}

} // namespace tallimor::test
