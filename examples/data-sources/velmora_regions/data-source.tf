data "velmora_regions" "example" {}

output "region_names" {
  value = [for r in data.velmora_regions.example.items : r.name]
}
