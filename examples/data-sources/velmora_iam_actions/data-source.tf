data "velmora_iam_actions" "example" {
  service = "compute"
}
