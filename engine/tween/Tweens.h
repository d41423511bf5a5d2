#pragma once
// Everything for tweening: handles, sequences, builders on transforms and values, and queries.
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/ValueTween.h"
