// The reads and writes of the catalogue resources' models
// (velmora_instance_type, velmora_key_pair and velmora_ssh_ca), which their
// tests against the fake platform make (catalog_test_fixture.h): compiled
// once, in catalog_test_model.cpp (built into the integration tests only).
#ifndef VELMORA_INTERNAL_RESOURCES_COMPUTE_CATALOG_TEST_MODEL_H_
#define VELMORA_INTERNAL_RESOURCES_COMPUTE_CATALOG_TEST_MODEL_H_

#include <optional>

#include "codegen/generated/resource_instance_type.h"
#include "codegen/generated/resource_key_pair.h"
#include "codegen/generated/resource_ssh_ca.h"
#include "framework/diag/diagnostics.h"
#include "framework/tftypes/value.h"
#include "framework/types/reflect.h"

// Explicit instantiation declaration: a unit that includes this header does not instantiate the
// function for this model itself but links to the copy in catalog_test_model.cpp, so that file has
// to be built into the same binary.
extern template void tf::types::ReadValue<resource_instance_type::InstanceTypeModel>(
    const tf::tftypes::Value& v, const tf::types::AnyType& type, const tf::tftypes::AttributePath& path,
    resource_instance_type::InstanceTypeModel& out, tf::diag::Diagnostics& diags);
// Declared apart from the read, as each function template is instantiated on its own.
extern template std::optional<tf::tftypes::Value> tf::types::WriteValue<resource_instance_type::InstanceTypeModel>(
    const resource_instance_type::InstanceTypeModel& in, const tf::types::AnyType& type,
    const tf::tftypes::AttributePath& path, tf::diag::Diagnostics& diags);

// Names the same specialization as the definition in the .cpp file; a change to the template's
// parameters in reflect.h has to be made in both places.
extern template void tf::types::ReadValue<resource_key_pair::KeyPairModel>(
    const tf::tftypes::Value& v, const tf::types::AnyType& type, const tf::tftypes::AttributePath& path,
    resource_key_pair::KeyPairModel& out, tf::diag::Diagnostics& diags);
extern template std::optional<tf::tftypes::Value> tf::types::WriteValue<resource_key_pair::KeyPairModel>(
    const resource_key_pair::KeyPairModel& in, const tf::types::AnyType& type,
    const tf::tftypes::AttributePath& path, tf::diag::Diagnostics& diags);

// Covers this model only: a read or write of another type, with no declaration here, is still
// instantiated in the unit that uses it.
extern template void tf::types::ReadValue<resource_ssh_ca::SshCaModel>(
    const tf::tftypes::Value& v, const tf::types::AnyType& type, const tf::tftypes::AttributePath& path,
    resource_ssh_ca::SshCaModel& out, tf::diag::Diagnostics& diags);
// Needs the complete model type, hence the generated headers included above.
extern template std::optional<tf::tftypes::Value> tf::types::WriteValue<resource_ssh_ca::SshCaModel>(
    const resource_ssh_ca::SshCaModel& in, const tf::types::AnyType& type,
    const tf::tftypes::AttributePath& path, tf::diag::Diagnostics& diags);

#endif  // VELMORA_INTERNAL_RESOURCES_COMPUTE_CATALOG_TEST_MODEL_H_
