resource "velmora_organization" "retail" {
  name = "retail"
}

resource "velmora_organization_quota" "example" {
  organization_id = velmora_organization.retail.id
  dimension       = "compute.vcpus"
  limit           = 256
}
