#pragma once
// Start-up registration of the info-record formats as the serialiser's default.
//
// The formats are compiled into CMsgPackSerializer, so registering only records
// that the host has done its once-only start-up step. CFunc's MessagePack file
// functions register on first use as well, so a host that forgets still reads
// and writes the same bytes. Thread-safe.
class CMsgPackRegister {
 public:
  // Runs once; returns true for the call that registered, false for repeats.
  static bool RegisterMsgPack();
  static bool IsRegistered();
};
