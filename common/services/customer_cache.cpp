#include "common/services/customer_cache.h"

void BLDACUST() {}
void BLDSCUST() {}
