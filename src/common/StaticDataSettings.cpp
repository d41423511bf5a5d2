/*
 * The default of 0 passed to GetInt makes sound and music start switched on.
 */
#include "engine/storage/SettingsStore.h"
#include "src/common/StaticData.h"

bool StaticData::IsSoundActive() { return engine::SettingsStore::Current().GetInt(SOUND_ENABLE, 0) == 0; }

bool StaticData::IsMusicActive() { return engine::SettingsStore::Current().GetInt(MUSIC_ENABLE, 0) == 0; }
