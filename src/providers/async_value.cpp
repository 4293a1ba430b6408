/*
 * Words a failed load's exception by passing it to errorSentence.
 */
#include "providers/async_value.h"

#include "data/error_sentence.h"

namespace tallimor {

QString describeException(const std::exception_ptr& error) { return errorSentence(error); }

} // namespace tallimor
