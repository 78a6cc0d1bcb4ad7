// Story commands shared by every scene with talk.
#include "story/text_method.h"

namespace nimlet {

void TextMethod::Awake() {}

}  // namespace nimlet
