data "velmora_availability_zones" "example" {
  region = "region-1"
}
