// Seams for tests of the kernel's system queries.
#pragma once

#include "platform/windef.h"

// GetVersion answers major.minor from now on (3, 10 is the platform's own).
void SetVersionForTesting(BYTE major, BYTE minor);
// Gives up every previous-instance claim this program holds.
void ReleaseInstanceClaimsForTesting();
