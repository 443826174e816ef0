data "velmora_compute_instance_type" "example" {
  name = "m1.large"
}
