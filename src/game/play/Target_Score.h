#pragma once
// Target_Score: one scoring part of a ring or figure target. Its collider is
// tagged "Target"; the bullet that strikes it reads `m_score` as the shot's
// points and `_target` for how deep its hole sits. Main thread only.
#include "framework/shell/base/CComponent.h"
#include "game/data/GameRecords.h"

class Target_Score : public CComponent {
 public:
  Target _target = Target::Big_Target;
  int m_score = 0;

  int Get_Score() const { return m_score; }

  void VisitFields(eng::FieldVisitor& a_oVisitor) override;
};
