/*
 * Gives the service-manager methods of Platform the shape of plain functions, which can be found
 * by name and called through pointers. advapi_proc() maps a name to an address; the procedure
 * behind it asks current() anew on each call, so a platform must be set when the call is made, not
 * just at lookup.
 */
#include "service_procs.h"

namespace platform {
namespace {

ScHandle open_sc_manager_a(const char* machine, const char* database, std::uint32_t access) {
  return current().open_sc_manager(machine, database, access);
}

bool close_service_handle(ScHandle handle) {
  return current().close_service_handle(handle);
}

// The five unnamed parameters are dropped, but must stay so that the signature matches
// CreateServiceProc.
ScHandle create_service_a(ScHandle manager, const char* name, const char* display_name,
                          std::uint32_t access, std::uint32_t service_type,
                          std::uint32_t start_type, std::uint32_t error_control,
                          const char* image_path, const char*, std::uint32_t*, const char*,
                          const char*, const char*) {
  // The three texts become std::string here, so none may be null.
  return current().create_service(manager, name, display_name, access, service_type, start_type,
                                  error_control, image_path);
}

bool start_service_a(ScHandle service, std::uint32_t argc, const char** argv) {
  return current().start_service(service, argc, argv);
}

ScHandle open_service_a(ScHandle manager, const char* name, std::uint32_t access) {
  return current().open_service(manager, name, access);
}

bool delete_service(ScHandle service) {
  return current().delete_service(service);
}

}  // namespace

ProcAddress advapi_proc(const std::string& name) {
  // The cast erases the signature: callers must cast back to the matching type before calling.
  if (name == "OpenSCManagerA") return reinterpret_cast<ProcAddress>(&open_sc_manager_a);
  if (name == "CloseServiceHandle") return reinterpret_cast<ProcAddress>(&close_service_handle);
  if (name == "CreateServiceA") return reinterpret_cast<ProcAddress>(&create_service_a);
  if (name == "StartServiceA") return reinterpret_cast<ProcAddress>(&start_service_a);
  if (name == "OpenServiceA") return reinterpret_cast<ProcAddress>(&open_service_a);
  if (name == "DeleteService") return reinterpret_cast<ProcAddress>(&delete_service);
  return nullptr;
}

}  // namespace platform
