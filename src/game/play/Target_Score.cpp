/*
 * Passes a target part's kind and points to the visitor.
 */
#include "game/play/Target_Score.h"

void Target_Score::VisitFields(eng::FieldVisitor& a_oVisitor) {
  CComponent::VisitFields(a_oVisitor);
  a_oVisitor.Field("_target", _target);
  a_oVisitor.Field("m_score", m_score);
}
