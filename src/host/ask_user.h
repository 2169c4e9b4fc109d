// A template's questions put to the user through the host's input box.
#pragma once

#include "creation/question_answers.h"

namespace seedcraft {

// The input box the host handed over to the init calls, wide preferred;
// none when the host gave neither.
AskUser HostAsker();

}  // namespace seedcraft
