resource "velmora_quota_default" "example" {
  dimension = "compute.instances.count"
  limit     = 50
}
