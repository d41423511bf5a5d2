#pragma once
// Everything for animation: clips, the Animator component and the skeletal-style player.
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/anim/SkeletonAnimation.h"
