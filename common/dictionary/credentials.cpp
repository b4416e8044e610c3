/*
 * Emits the one definition of FILECRED, which the header declares extern.
 */
#include "common/dictionary/credentials.h"

FILECRED_TABLE(VLM_DEFINE_TABLE)
