/*
 * Build settings enter here; each default applies only when the build defines no value.
 */
#include "src/common/StaticData.h"

#ifndef FENNICK_SEASON_PASS_ID
#define FENNICK_SEASON_PASS_ID "maxlume_season_pass"
#endif
#ifndef FENNICK_PACKAGE_NAME
#define FENNICK_PACKAGE_NAME "com.example.placeholder"
#endif

const char* const StaticData::SeasonPass = FENNICK_SEASON_PASS_ID;
const char* const StaticData::PACKAGE_NAME = FENNICK_PACKAGE_NAME;
