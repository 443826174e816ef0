data "velmora_iam_role" "example" {
  name = "project-viewer"
}
